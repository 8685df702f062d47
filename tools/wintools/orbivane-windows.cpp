// Lists visible top-level windows (or the child windows of one window),
// optionally only those of one class, and can wait for one to appear. One line
// per window:
//   HWND PID CLASS topmost=0|1 X Y WIDTH HEIGHT "CAPTION"
// Exit codes: 0 at least one window listed, 1 none, 2 bad usage.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Travels through the enumeration's LPARAM. A null className matches windows of every class; count
// holds the matches of one pass.
struct Filter {
    const char* className = nullptr;
    int count = 0;
    bool print = false;
};

// Runs once per enumerated window. Hidden windows and those of another class are passed over
// before the count. It returns TRUE on every path because FALSE would end the enumeration early.
BOOL CALLBACK listWindow(HWND window, LPARAM param) {
    Filter* filter = reinterpret_cast<Filter*>(param);
    if (!IsWindowVisible(window)) return TRUE;
    char className[128] = {};
    GetClassNameA(window, className, sizeof className);
    if (filter->className != nullptr && std::strcmp(className, filter->className) != 0) {
        return TRUE;
    }
    ++filter->count;
    if (filter->print) {
        char caption[256] = {};
        GetWindowTextA(window, caption, sizeof caption);
        RECT rect = {};
        GetWindowRect(window, &rect);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        const bool topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        std::printf("%lu %lu %s topmost=%d %ld %ld %ld %ld \"%s\"\n",
                    static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)),
                    static_cast<unsigned long>(pid), className, topmost ? 1 : 0, rect.left,
                    rect.top, rect.right - rect.left, rect.bottom - rect.top, caption);
    }
    return TRUE;
}

// Both enumerations call listWindow before they return, so the filter may live on the caller's
// stack. The count restarts at 0 because main passes the same Filter for each poll.
int countWindows(Filter* filter, HWND parent, bool print) {
    filter->count = 0;
    filter->print = print;
    if (parent != nullptr) {
        EnumChildWindows(parent, listWindow, reinterpret_cast<LPARAM>(filter));
    } else {
        EnumWindows(listWindow, reinterpret_cast<LPARAM>(filter));
    }
    return filter->count;
}

}  // namespace

int main(int argc, char** argv) {
    Filter filter;
    double wait = 0;
    HWND parent = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--class") == 0 && i + 1 < argc) {
            filter.className = argv[++i];
        } else if (std::strcmp(argv[i], "--children") == 0 && i + 1 < argc) {
            parent = reinterpret_cast<HWND>(std::strtoull(argv[++i], nullptr, 0));
        } else if (std::strcmp(argv[i], "--wait") == 0 && i + 1 < argc) {
            wait = std::atof(argv[++i]);
        } else {
            std::fprintf(
                stderr,
                "usage: orbivane-windows [--class NAME] [--children HWND] [--wait SECONDS]\n");
            return 2;
        }
    }
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps to 0. With
    // --wait 1.5 the loop polls about every 50 ms for up to 1500 ms; without --wait the limit is
    // 0, so it looks once and goes on.
    const DWORD start = GetTickCount();
    while (countWindows(&filter, parent, false) == 0 &&
           GetTickCount() - start < static_cast<DWORD>(wait * 1000)) {
        Sleep(50);
    }
    // A fresh enumeration prints the list, and its count decides the exit code: a window that
    // disappeared after the wait is not reported as found.
    const int count = countWindows(&filter, parent, true);
    std::fflush(stdout);
    return count > 0 ? 0 : 1;
}
