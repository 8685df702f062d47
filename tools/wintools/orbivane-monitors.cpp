// Prints the desktop's monitors as Windows programs see them:
//   virtual X Y WIDTH HEIGHT      (GetSystemMetrics SM_*VIRTUALSCREEN)
//   count N                       (GetSystemMetrics SM_CMONITORS)
//   monitor X Y WIDTH HEIGHT primary=0|1   (one a monitor, EnumDisplayMonitors order)
// Exit codes: 0 listed, 1 EnumDisplayMonitors failed.
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK printMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info)) return TRUE;
    const RECT& r = info.rcMonitor;
    std::printf("monitor %ld %ld %ld %ld primary=%d\n", r.left, r.top, r.right - r.left,
                r.bottom - r.top, (info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? 1 : 0);
    return TRUE;
}

}  // namespace

int main() {
    std::printf("virtual %d %d %d %d\n", GetSystemMetrics(SM_XVIRTUALSCREEN),
                GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
                GetSystemMetrics(SM_CYVIRTUALSCREEN));
    std::printf("count %d\n", GetSystemMetrics(SM_CMONITORS));
    const BOOL listed = EnumDisplayMonitors(nullptr, nullptr, printMonitor, 0);
    std::fflush(stdout);
    return listed ? 0 : 1;
}
