#pragma once

#include <X11/Xlib.h>

// What the X11 host does with each X event and X error it gets.

enum class XAction {
    ignore,
    resize,     // the window's new size is in the event
    key,        // a key went down or up in our own window
    focusLost,  // our own window lost the keyboard: the keys held are let go
    sight,      // our window was mapped, unmapped or covered otherwise, or one of
                // its children (the root's, which only it watches) changed (x11/sight.h)
    stop,       // end cleanly, with 0: the window is gone or was closed
    fatal,      // end with 1: nothing can be drawn any more
};

// The window we draw in, and the atoms of its close request (None on a
// window we did not make).
struct DrawnWindow {
    Window window;
    int width;
    int height;
    Atom protocols;
    Atom deleteWindow;
};

XAction classifyEvent(const XEvent& event, const DrawnWindow& drawn);

// The window a structure or visibility event is about. (Its `event` field
// names the window it was selected on: for a child's, the parent.)
Window eventSubject(const XEvent& event);

// A resize of our window: its new size, and the scene's view fitted to it, so
// the projection and, through the viewport's width, the sprites' scale follow.
void followResize(DrawnWindow& drawn, const XConfigureEvent& event);

// `glxErrorBase` is the first error code of the GLX extension (0 when unknown);
// `drawnWindow` the window we draw in (None before it is known). Our window
// destroyed under us shows as BadWindow or BadDrawable about it (or GLX's bad
// drawable, window or current window: GLX is only ever given our window);
// that is the end of the run, not a fault. BadWindow or BadDrawable about any
// other window is another client's window gone before our request about it
// reached the server (the root's children come and go at any time): ignored.
XAction classifyError(const XErrorEvent& error, int glxErrorBase, Window drawnWindow);
