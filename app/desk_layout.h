#pragma once

#include <windows.h>

#include "render/screen_layout.h"

// The monitors saver mode covers: one popup over the whole virtual screen and
// one view of the scene on each monitor. EnumDisplayMonitors and
// GetMonitorInfoA exist from Windows 98 and 2000 on, so they are found at run
// time; without them the saver covers the primary screen.
struct MonitorRoutines {
    typedef BOOL(WINAPI* Enumerate)(HDC dc, LPCRECT clip, MONITORENUMPROC visit, LPARAM data);
    typedef BOOL(WINAPI* Describe)(HMONITOR monitor, LPMONITORINFO info);
    Enumerate enumerate;
    Describe describe;
};
MonitorRoutines findMonitorRoutines();

struct DeskLayout {
    // The saver window's rectangle on the screen.
    RECT window;
    // Screen rectangles of the monitors when there are several; none for a
    // single screen, which is covered and drawn as it always was.
    int monitorCount;
    RECT monitors[maxScreenViews];
    // SW_SHOWMAXIMIZED for a single screen; SW_SHOW for a spanning window,
    // which a maximise would shrink to one monitor.
    int showCommand;
    // Every answer it was read from came: no call failed and no size read 0.
    bool complete;
};
DeskLayout readDeskLayout(const MonitorRoutines& routines);

// The scene's views for a layout, in the window's client coordinates.
ScreenLayout screenLayoutFor(const DeskLayout& desk);

// Saver mode: reads the monitors before the window is made and sets the
// scene's views. Starts the watch of followDeskChanges.
DeskLayout startDeskLayout();
// Once a frame, and with `displayChanged` on WM_DISPLAYCHANGE: when the
// virtual screen or the number of monitors changed (or a change was
// announced), or the last reading or placing failed somewhere, reads the
// monitors again, moves and sizes mainWindow over them and recomputes the
// views. Does nothing before startDeskLayout.
void followDeskChanges(bool displayChanged);
// Ends the watch (a fresh process's state, for tests).
void stopDeskLayout();
