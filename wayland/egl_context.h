#pragma once

#include <EGL/egl.h>

#include <string>

struct wl_display;
struct wl_egl_window;

// EGL on the Wayland display: one OpenGL (compatibility) context that every
// surface draws with in turn, on an 8-8-8 config.
class EglContext {
  public:
    // False with `error` set when EGL cannot draw OpenGL on this display.
    bool open(wl_display* display, std::string& error);
    void close();

    // A window surface on `window`, swapping without waiting (interval 0):
    // a hidden surface gets no frame callbacks, and an interval of 1 would
    // block its swap, and every other output with it, forever.
    EGLSurface createSurface(wl_egl_window* window);
    void destroySurface(EGLSurface surface);
    bool makeCurrent(EGLSurface surface);
    // Without a surface: for the scene's set-up before any output drew.
    bool makeCurrentWithoutSurface();
    bool swap(EGLSurface surface);
    // The config has alpha bits, which must stay at 1.
    bool keepsAlpha() const { return alphaBits > 0; }

  private:
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    int alphaBits = 0;
};
