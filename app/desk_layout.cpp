#include "app/desk_layout.h"

#include <cstring>

#include "app/host_state.h"
#include "app/system_library.h"
#include "render/scene_input.h"

namespace {

// What the per-frame check compares: cheap to read, and it changes with every
// monitor added, removed, moved or resized that matters to the window.
struct DeskShape {
    int left;
    int top;
    int width;
    int height;
    int monitors;
    bool operator==(const DeskShape& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height &&
               monitors == o.monitors;
    }
};

DeskShape readDeskShape() {
    return DeskShape{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                     GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                     GetSystemMetrics(SM_CMONITORS)};
}

struct DeskWatch {
    bool started = false;
    MonitorRoutines routines{nullptr, nullptr};
    DeskShape shape{0, 0, 0, 0, 0};
    // Shown with SW_SHOWMAXIMIZED and not restored since.
    bool maximised = false;
    // The window covers the desk as last read, and that reading was whole;
    // until then every frame tries again.
    bool settled = false;
};

DeskWatch& watch() {
    static DeskWatch w;
    return w;
}

struct Visit {
    const MonitorRoutines* routines;
    DeskLayout* desk;
};

BOOL CALLBACK visitMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    const Visit& visit = *reinterpret_cast<const Visit*>(data);
    MONITORINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    DeskLayout& desk = *visit.desk;
    if (visit.routines->describe(monitor, &info)) {
        desk.monitors[desk.monitorCount++] = info.rcMonitor;
    } else {
        desk.complete = false;
    }
    return desk.monitorCount < maxScreenViews ? TRUE : FALSE;
}

// A size of 0 is a failed reading: no screen has it.
int readSize(int index, DeskLayout& desk) {
    const int size = GetSystemMetrics(index);
    if (size <= 0) desk.complete = false;
    return size;
}

// True when the window now covers the desk as read.
bool placeWindow(const DeskLayout& desk) {
    DeskWatch& w = watch();
    const RECT& r = desk.window;
    // A maximised window would be held to one monitor.
    if (desk.monitorCount > 0 && w.maximised) {
        ShowWindow(mainWindow, SW_RESTORE);
        w.maximised = false;
    }
    // A window that cannot be moved keeps its place and its views.
    if (!SetWindowPos(mainWindow, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                      SWP_NOACTIVATE)) {
        return false;
    }
    // A popup's client area is the whole window: without the answer, the
    // size just given stands for it.
    if (!GetClientRect(mainWindow, &clientRect)) {
        clientRect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
    }
    screenWidth = clientRect.right - clientRect.left;
    screenHeight = clientRect.bottom - clientRect.top;
    DeskLayout client = desk;
    client.window = RECT{r.left, r.top, r.left + screenWidth, r.top + screenHeight};
    sceneSetViews(screenLayoutFor(client));
    // One view again: it is drawn with the window's projection.
    if (desk.monitorCount == 0) sceneViewResized(screenWidth, screenHeight);
    return true;
}

// Windows 95 and NT 4.0 have neither routine and answer 0 for the monitor
// count; a count above one means the lookup itself failed.
bool routinesMissed(const MonitorRoutines& routines, const DeskShape& shape) {
    return routines.enumerate == nullptr && shape.monitors > 1;
}

}  // namespace

MonitorRoutines findMonitorRoutines() {
    HMODULE user = userLibrary();
    MonitorRoutines found{routineIn<MonitorRoutines::Enumerate>(user, "EnumDisplayMonitors"),
                          routineIn<MonitorRoutines::Describe>(user, "GetMonitorInfoA")};
    // Either alone is no use.
    if (found.enumerate == nullptr || found.describe == nullptr) {
        return MonitorRoutines{nullptr, nullptr};
    }
    return found;
}

DeskLayout readDeskLayout(const MonitorRoutines& routines) {
    DeskLayout desk;
    std::memset(&desk, 0, sizeof desk);
    desk.complete = true;
    if (routines.enumerate != nullptr) {
        Visit visit{&routines, &desk};
        if (!routines.enumerate(nullptr, nullptr, visitMonitor, reinterpret_cast<LPARAM>(&visit)))
            desk.complete = false;
    }
    if (desk.monitorCount > 1) {
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        const int width = readSize(SM_CXVIRTUALSCREEN, desk);
        const int height = readSize(SM_CYVIRTUALSCREEN, desk);
        // The virtual screen is the monitors' union. A failed origin read
        // gives 0, a legal origin once a monitor lies left of or above the
        // primary: only the union tells it, and it is what gets covered.
        RECT all = desk.monitors[0];
        for (int i = 1; i < desk.monitorCount; ++i) {
            const RECT& m = desk.monitors[i];
            all = RECT{m.left < all.left ? m.left : all.left, m.top < all.top ? m.top : all.top,
                       m.right > all.right ? m.right : all.right,
                       m.bottom > all.bottom ? m.bottom : all.bottom};
        }
        if (left != all.left || top != all.top || width != all.right - all.left ||
            height != all.bottom - all.top) {
            desk.complete = false;
        }
        desk.window = all;
        desk.showCommand = SW_SHOW;
        return desk;
    }
    // The one monitor enumerated stands for the screen's size where the
    // metrics give none.
    const RECT only = desk.monitorCount == 1 ? desk.monitors[0] : RECT{0, 0, 0, 0};
    desk.monitorCount = 0;
    int width = readSize(SM_CXSCREEN, desk);
    int height = readSize(SM_CYSCREEN, desk);
    if (width <= 0) width = only.right - only.left;
    if (height <= 0) height = only.bottom - only.top;
    desk.window = RECT{0, 0, width, height};
    desk.showCommand = SW_SHOWMAXIMIZED;
    return desk;
}

ScreenLayout screenLayoutFor(const DeskLayout& desk) {
    ScreenLayout layout;
    layout.windowHeight = static_cast<int>(desk.window.bottom - desk.window.top);
    for (int i = 0; i < desk.monitorCount; ++i) {
        const RECT& m = desk.monitors[i];
        layout.views[layout.viewCount++] = ScreenRect{
            static_cast<int>(m.left - desk.window.left), static_cast<int>(m.top - desk.window.top),
            static_cast<int>(m.right - m.left), static_cast<int>(m.bottom - m.top)};
    }
    return layout;
}

DeskLayout startDeskLayout() {
    DeskWatch& w = watch();
    w.routines = findMonitorRoutines();
    const DeskLayout desk = readDeskLayout(w.routines);
    w.shape = readDeskShape();
    w.maximised = desk.showCommand == SW_SHOWMAXIMIZED;
    w.started = true;
    w.settled = desk.complete && !routinesMissed(w.routines, w.shape);
    sceneSetViews(screenLayoutFor(desk));
    return desk;
}

void followDeskChanges(bool displayChanged) {
    DeskWatch& w = watch();
    if (!w.started) return;
    const DeskShape now = readDeskShape();
    if (!displayChanged && now == w.shape && w.settled) return;
    w.shape = now;
    if (routinesMissed(w.routines, now)) w.routines = findMonitorRoutines();
    const DeskLayout desk = readDeskLayout(w.routines);
    // A reading without a size places nothing: the window stays as it is.
    const RECT& r = desk.window;
    if (r.right - r.left <= 0 || r.bottom - r.top <= 0) {
        w.settled = false;
        return;
    }
    w.settled = placeWindow(desk) && desk.complete && !routinesMissed(w.routines, now);
}

void stopDeskLayout() {
    watch() = DeskWatch();
    sceneSetViews(ScreenLayout());
}
