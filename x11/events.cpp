/*
 * Decides what an X event or X error means for the window being drawn in, and answers with an
 * XAction for the caller to carry out. The classifying functions read nothing but their arguments:
 * the event loop acts on classifyEvent's answer, the X error handler on classifyError's. The one
 * function that changes state is followResize, which stores the size that later ConfigureNotify
 * events are compared with.
 */
#include "x11/events.h"

#include "render/scene_input.h"

namespace {

// GLX's own error numbers, counted from the extension's error base.
constexpr int glxBadDrawable = 2;
constexpr int glxBadCurrentWindow = 5;
constexpr int glxBadWindow = 12;

// A change of a child of our window, which only the root selects.
XAction childEvent(const XEvent& event, const DrawnWindow& drawn) {
    // For these structure events xany.window overlays the `event` or `parent` field, so it is the
    // window the event was selected on, not the child.
    return event.xany.window == drawn.window ? XAction::sight : XAction::ignore;
}

}  // namespace

Window eventSubject(const XEvent& event) {
    switch (event.type) {
        case MapNotify:
            return event.xmap.window;
        case UnmapNotify:
            return event.xunmap.window;
        case ConfigureNotify:
            return event.xconfigure.window;
        case DestroyNotify:
            return event.xdestroywindow.window;
        case ReparentNotify:
            return event.xreparent.window;
        case GravityNotify:
            return event.xgravity.window;
        case CreateNotify:
            return event.xcreatewindow.window;
        // An event such as VisibilityNotify carries a single window, which xany reads.
        default:
            return event.xany.window;
    }
}

XAction classifyEvent(const XEvent& event, const DrawnWindow& drawn) {
    switch (event.type) {
        case ConfigureNotify:
            if (event.xconfigure.window != drawn.window) return childEvent(event, drawn);
            // Moves and restacking send ConfigureNotify too: a 640x480 window moved at the same
            // size is ignored, one now 800x480 is a resize.
            if (event.xconfigure.width == drawn.width && event.xconfigure.height == drawn.height)
                return XAction::ignore;
            return XAction::resize;
        case DestroyNotify:
            if (event.xdestroywindow.window == drawn.window) return XAction::stop;
            return childEvent(event, drawn);
        case ClientMessage:
            // Without the None test, a message of type None holding 0 would match the None
            // deleteWindow of a window we did not make and end the run. data.l is meaningful for
            // format 32 alone.
            if (drawn.protocols == None || event.xclient.window != drawn.window ||
                event.xclient.message_type != drawn.protocols || event.xclient.format != 32)
                return XAction::ignore;
            return static_cast<Atom>(event.xclient.data.l[0]) == drawn.deleteWindow
                       ? XAction::stop
                       : XAction::ignore;
        case KeyPress:
        case KeyRelease:
            return event.xkey.window == drawn.window ? XAction::key : XAction::ignore;
        case FocusOut:
            return event.xfocus.window == drawn.window ? XAction::focusLost : XAction::ignore;
        case MapNotify:
        case UnmapNotify:
            return eventSubject(event) == drawn.window ? XAction::sight : childEvent(event, drawn);
        case CreateNotify:
        case ReparentNotify:
        case GravityNotify:
            return eventSubject(event) == drawn.window ? XAction::ignore : childEvent(event, drawn);
        case VisibilityNotify:
            return event.xvisibility.window == drawn.window ? XAction::sight : XAction::ignore;
        default:
            // Expose and the rest: every frame is drawn whole anyway.
            return XAction::ignore;
    }
}

// The stored size has to follow, or a later event repeating the new size would count as another
// resize.
void followResize(DrawnWindow& drawn, const XConfigureEvent& event) {
    drawn.width = event.width;
    drawn.height = event.height;
    sceneViewResized(drawn.width, drawn.height);
}

XAction classifyError(const XErrorEvent& error, int glxErrorBase, Window drawnWindow) {
    if (error.error_code == BadWindow || error.error_code == BadDrawable)
        return error.resourceid == drawnWindow ? XAction::stop : XAction::ignore;
    // With the base unknown (0) the subtraction would change nothing, and core errors 2, 5 and 12
    // (BadValue, BadAtom, BadColor) would pass for GLX's. With a base of 150, code 155 gives 5 and
    // stops, while 163 gives 13 and is fatal.
    if (glxErrorBase > 0) {
        const int glxError = error.error_code - glxErrorBase;
        if (glxError == glxBadDrawable || glxError == glxBadCurrentWindow ||
            glxError == glxBadWindow)
            return XAction::stop;
    }
    return XAction::fatal;
}
