#pragma once

#include <EGL/egl.h>
#include <wayland-client.h>
#include <wayland-egl.h>

// The Wayland and EGL calls of start-up and of every frame that can fail:
// the connection and its first answers, the globals offered, EGL on the
// display (its entry point, start, API, configs, context), each surface's EGL
// window and surface, making it current, and reading events. The host makes
// them through this table: the shipped program holds the real ones, and a test
// program (tests/wayland/faulty_main.cpp) fails one of them or hides globals.
struct WlCalls {
    wl_display* (*connect)(const char* name);
    int (*roundtrip)(wl_display* display);
    int (*listenRegistry)(wl_registry* registry, const wl_registry_listener* listener, void* data);
    int (*readEvents)(wl_display* display);
    __eglMustCastToProperFunctionPointerType (*getProcAddress)(const char* name);
    EGLBoolean (*initialize)(EGLDisplay display, EGLint* major, EGLint* minor);
    EGLBoolean (*bindApi)(EGLenum api);
    EGLBoolean (*chooseConfig)(EGLDisplay display, const EGLint* attributes, EGLConfig* configs,
                               EGLint size, EGLint* count);
    EGLContext (*createContext)(EGLDisplay display, EGLConfig config, EGLContext share,
                                const EGLint* attributes);
    wl_egl_window* (*createEglWindow)(wl_surface* surface, int width, int height);
    EGLSurface (*createWindowSurface)(EGLDisplay display, EGLConfig config,
                                      EGLNativeWindowType window, const EGLint* attributes);
    EGLBoolean (*swapInterval)(EGLDisplay display, EGLint interval);
    EGLBoolean (*makeCurrent)(EGLDisplay display, EGLSurface draw, EGLSurface read,
                              EGLContext context);
};

WlCalls& wlcalls();
