/*
 * Keeps a list of the root window's children, with their outer size, map state and class, and
 * answers from it whether one of them alone spans a given size. The constructor fills the list by
 * asking the server; after that noteEvent patches it, so covers needs no request of its own.
 * Creation and reparenting read a child's attributes afresh, while the other events are applied
 * from their own fields to the entry already held.
 */
#include "x11/root_cover.h"

#include <algorithm>

RootCover::RootCover(XCalls& xcalls, Display* to, Window rootWindow)
    : calls(xcalls), display(to), root(rootWindow) {
    Window rootOf = None;
    Window parent = None;
    Window* list = nullptr;
    unsigned count = 0;
    // Status 0 is failure: the list starts empty, and covers says false until events add children.
    if (calls.queryTree(display, root, &rootOf, &parent, &list, &count) == 0) return;
    for (unsigned i = 0; i < count; ++i) add(list[i]);
    if (list != nullptr) XFree(list);
}

void RootCover::add(Window window) {
    // Dropping the old entry first keeps one entry per window, even when a child the constructor
    // listed is announced again by a queued CreateNotify.
    remove(window);
    // Gone already (the error about it is ignored, x11/errors.h): forgotten.
    XWindowAttributes attributes;
    if (calls.getWindowAttributes(display, window, &attributes) == 0) return;
    // X gives width and height without the border, which lies on both sides: 1920 wide with a
    // border of 2 takes up 1924.
    const int border = 2 * attributes.border_width;
    children.push_back(Child{window, attributes.x, attributes.y, attributes.width + border,
                             attributes.height + border, attributes.map_state != IsUnmapped,
                             attributes.c_class == InputOutput});
}

void RootCover::remove(Window window) {
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [window](const Child& c) { return c.window == window; }),
                   children.end());
}

// The pointer goes into the vector, so it holds only until the next add or remove.
RootCover::Child* RootCover::find(Window window) {
    for (Child& c : children)
        if (c.window == window) return &c;
    return nullptr;
}

void RootCover::noteEvent(const XEvent& event) {
    // These three change which windows are children, and return; the events after them only alter
    // a child already listed.
    switch (event.type) {
        case CreateNotify:
            if (event.xcreatewindow.parent == root) add(event.xcreatewindow.window);
            return;
        case DestroyNotify:
            remove(event.xdestroywindow.window);
            return;
        case ReparentNotify:
            // Taken into a frame by a window manager, or given back.
            if (event.xreparent.parent == root) {
                // The event carries neither size nor map state, so add asks the server.
                add(event.xreparent.window);
            } else {
                remove(event.xreparent.window);
            }
            return;
        default:
            break;
    }
    // Each event type has its own field for the window that changed; xany.window would be the one
    // the event was selected on, here the root.
    Window window = None;
    switch (event.type) {
        case MapNotify:
            window = event.xmap.window;
            break;
        case UnmapNotify:
            window = event.xunmap.window;
            break;
        case ConfigureNotify:
            window = event.xconfigure.window;
            break;
        case GravityNotify:
            window = event.xgravity.window;
            break;
        default:
            return;
    }
    Child* child = find(window);
    if (child == nullptr) return;
    if (event.type == MapNotify || event.type == UnmapNotify) {
        child->mapped = event.type == MapNotify;
    } else if (event.type == GravityNotify) {
        child->x = event.xgravity.x;
        child->y = event.xgravity.y;
    } else {
        // The event tells neither map state nor class, so both are carried over from the old
        // entry.
        const int border = 2 * event.xconfigure.border_width;
        *child = Child{window,
                       event.xconfigure.x,
                       event.xconfigure.y,
                       event.xconfigure.width + border,
                       event.xconfigure.height + border,
                       child->mapped,
                       child->drawn};
    }
}

bool RootCover::covers(int width, int height) const {
    for (const Child& c : children) {
        // Positions are relative to the root's corner. On a root 1920 wide, a child at -2 with
        // outer width 1924 reaches 1922 and covers it; one at 1 leaves the first column bare.
        if (c.mapped && c.drawn && c.x <= 0 && c.y <= 0 && c.x + c.width >= width &&
            c.y + c.height >= height)
            return true;
    }
    return false;
}
