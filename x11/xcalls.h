#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xmd.h>
#include <X11/Xutil.h>

// The X and GLX calls of start-up and of every frame that can fail: the
// display, the GLX extension, the visual, the window (made or adopted), the
// context and making it current, reading events, and the display's power
// state. The host makes them through this table: the shipped program holds
// the real ones, a test program (tests/x11/faulty_main.cpp) fails one of
// them, and the unit tests answer for the power state.
struct XCalls {
    Display* (*openDisplay)(const char* name);
    Bool (*queryGlx)(Display* display, int* errorBase, int* eventBase);
    XVisualInfo* (*chooseVisual)(Display* display, int screen, int* attributes);
    XVisualInfo* (*getVisualInfo)(Display* display, long mask, XVisualInfo* wanted, int* count);
    Status (*getWindowAttributes)(Display* display, Window window, XWindowAttributes* attributes);
    Window (*createWindow)(Display* display, Window parent, int x, int y, unsigned width,
                           unsigned height, unsigned border, int depth, unsigned windowClass,
                           Visual* visual, unsigned long mask, XSetWindowAttributes* attributes);
    GLXContext (*createContext)(Display* display, XVisualInfo* visual, GLXContext share,
                                Bool direct);
    Bool (*makeCurrent)(Display* display, GLXDrawable drawable, GLXContext context);
    int (*pending)(Display* display);
    int (*nextEvent)(Display* display, XEvent* event);
    // The root window's children, whose cover the loop follows.
    Status (*queryTree)(Display* display, Window window, Window* root, Window* parent,
                        Window** children, unsigned* count);
    // The display's power (DPMS), which the loop reads about once a second.
    Bool (*dpmsQueryExtension)(Display* display, int* eventBase, int* errorBase);
    Bool (*dpmsCapable)(Display* display);
    Status (*dpmsInfo)(Display* display, CARD16* level, BOOL* enabled);
};

XCalls& xcalls();
