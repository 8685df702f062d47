#include "x11/xcalls.h"

XCalls& xcalls() {
    static XCalls calls{
        XOpenDisplay,  glXQueryExtension, glXChooseVisual, XGetVisualInfo, XGetWindowAttributes,
        XCreateWindow, glXCreateContext,  glXMakeCurrent,  XPending,       XNextEvent};
    return calls;
}
