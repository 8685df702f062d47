#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "x11/xcalls.h"

// What covers the root window. X reports no visibility for it (obscuring by
// its own children is ignored), so its children, the top-level windows, are
// followed instead (SubstructureNotify on the root): it is covered while one
// mapped InputOutput child spans it whole, border included. Several windows
// that cover it only together leave it drawn.
class RootCover {
  public:
    // Reads the root's children as they are now.
    RootCover(XCalls& calls, Display* display, Window root);

    // A CreateNotify, DestroyNotify, MapNotify, UnmapNotify, ConfigureNotify,
    // ReparentNotify or GravityNotify of one of the root's children.
    void noteEvent(const XEvent& event);
    // Whether a child covers a root of this size.
    bool covers(int width, int height) const;

  private:
    struct Child {
        Window window;
        int x;
        int y;
        int width;   // border included
        int height;  // border included
        bool mapped;
        bool drawn;  // InputOutput: an InputOnly window hides nothing
    };
    // The child as its attributes give it, in place of what was known of it
    // (forgotten when it has gone already).
    void add(Window window);
    void remove(Window window);
    Child* find(Window window);

    XCalls& calls;
    Display* display;
    Window root;
    std::vector<Child> children;
};
