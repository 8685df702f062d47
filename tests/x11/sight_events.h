#pragma once
// The events that tell the X11 host whether its window is seen: its own, and
// those of the root's children, selected on the root (`on`).
#include <X11/Xlib.h>

namespace sightEvents {

// MapNotify or UnmapNotify of `window`, selected on `on` (the window itself
// when None).
inline XEvent mapping(int type, Window window, Window on = None) {
    XEvent e{};
    e.type = type;
    // The same places in an XUnmapEvent.
    e.xmap.event = on == None ? window : on;
    e.xmap.window = window;
    return e;
}

// VisibilityNotify: VisibilityUnobscured, VisibilityPartiallyObscured or VisibilityFullyObscured.
inline XEvent visibility(Window window, int state) {
    XEvent e{};
    e.type = VisibilityNotify;
    e.xvisibility.window = window;
    e.xvisibility.state = state;
    return e;
}

inline XEvent created(Window parent, Window window) {
    XEvent e{};
    e.type = CreateNotify;
    e.xcreatewindow.parent = parent;
    e.xcreatewindow.window = window;
    return e;
}

inline XEvent configured(Window on, Window window, int x, int y, int width, int height) {
    XEvent e{};
    e.type = ConfigureNotify;
    e.xconfigure.event = on;
    e.xconfigure.window = window;
    e.xconfigure.x = x;
    e.xconfigure.y = y;
    e.xconfigure.width = width;
    e.xconfigure.height = height;
    return e;
}

inline XEvent destroyed(Window on, Window window) {
    XEvent e{};
    e.type = DestroyNotify;
    e.xdestroywindow.event = on;
    e.xdestroywindow.window = window;
    return e;
}

// `window` given the parent `parent`, selected on `on`.
inline XEvent reparented(Window on, Window window, Window parent) {
    XEvent e{};
    e.type = ReparentNotify;
    e.xreparent.event = on;
    e.xreparent.window = window;
    e.xreparent.parent = parent;
    return e;
}

}  // namespace sightEvents
