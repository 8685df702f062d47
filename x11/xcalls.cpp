/*
 * Hands out one shared, modifiable table of X, GLX and DPMS functions, built on first use.
 */
#include "x11/xcalls.h"

#include <X11/extensions/dpms.h>

XCalls& xcalls() {
    // Entries are matched by position: keep the order.
    static XCalls calls{
        XOpenDisplay,  glXQueryExtension,  glXChooseVisual, XGetVisualInfo, XGetWindowAttributes,
        XCreateWindow, glXCreateContext,   glXMakeCurrent,  XPending,       XNextEvent,
        XQueryTree,    DPMSQueryExtension, DPMSCapable,     DPMSInfo};
    return calls;
}
