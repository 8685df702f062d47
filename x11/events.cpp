#include "x11/events.h"

#include "render/scene_input.h"

namespace {

// GLX's own error numbers, counted from the extension's error base.
constexpr int glxBadDrawable = 2;
constexpr int glxBadCurrentWindow = 5;
constexpr int glxBadWindow = 12;

}  // namespace

XAction classifyEvent(const XEvent& event, const DrawnWindow& drawn) {
    switch (event.type) {
        case ConfigureNotify:
            if (event.xconfigure.window != drawn.window) return XAction::ignore;
            if (event.xconfigure.width == drawn.width && event.xconfigure.height == drawn.height)
                return XAction::ignore;
            return XAction::resize;
        case DestroyNotify:
            return event.xdestroywindow.window == drawn.window ? XAction::stop : XAction::ignore;
        case ClientMessage:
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
        default:
            // Expose, map, reparent and the rest: every frame is drawn whole anyway.
            return XAction::ignore;
    }
}

void followResize(DrawnWindow& drawn, const XConfigureEvent& event) {
    drawn.width = event.width;
    drawn.height = event.height;
    sceneViewResized(drawn.width, drawn.height);
}

XAction classifyError(const XErrorEvent& error, int glxErrorBase) {
    if (error.error_code == BadWindow || error.error_code == BadDrawable) return XAction::stop;
    if (glxErrorBase > 0) {
        const int glxError = error.error_code - glxErrorBase;
        if (glxError == glxBadDrawable || glxError == glxBadCurrentWindow ||
            glxError == glxBadWindow)
            return XAction::stop;
    }
    return XAction::fatal;
}
