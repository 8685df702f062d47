#pragma once
// The events that tell the X11 host whether its window is seen.
#include <X11/Xlib.h>

namespace sightEvents {

// MapNotify or UnmapNotify of `window`, selected on the window itself.
inline XEvent mapping(int type, Window window) {
    XEvent e{};
    e.type = type;
    if (type == MapNotify) {
        e.xmap.event = window;
        e.xmap.window = window;
    } else {
        e.xunmap.event = window;
        e.xunmap.window = window;
    }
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

}  // namespace sightEvents
