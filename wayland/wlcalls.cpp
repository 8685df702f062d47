/*
 * Hands out one shared, writable table of Wayland and EGL functions, filled with the real ones on
 * first use.
 */
#include "wayland/wlcalls.h"

WlCalls& wlcalls() {
    // Values are matched by position, so keep them in WlCalls' member order.
    static WlCalls calls{wl_display_connect,
                         wl_display_roundtrip,
                         wl_registry_add_listener,
                         wl_display_read_events,
                         eglGetProcAddress,
                         eglInitialize,
                         eglBindAPI,
                         eglChooseConfig,
                         eglCreateContext,
                         wl_egl_window_create,
                         eglCreateWindowSurface,
                         eglSwapInterval,
                         eglMakeCurrent};
    return calls;
}
