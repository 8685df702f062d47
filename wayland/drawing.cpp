// GL on the surfaces: the scene's set-up on the first that can draw, each
// surface's EGL surface at its size and scale, and drawing the due outputs.
#include <wayland-egl.h>

#include <cstdint>

#include "host/fps_font.h"
#include "render/scene.h"
#include "wayland/host.h"
#include "wayland/wlcalls.h"

// The scene is set up on the first surface that can draw, at its size.
bool Host::startScene() {
    for (const OutputView& view : outputs.views()) {
        if (!view.configured) continue;
        Surface& s = *surfaces.at(view.name);
        if (!makeCurrentOn(s, view)) return false;
        initScene(view.bufferWidth(), view.bufferHeight());
        sceneKeepAlphaOpaque(egl.keepsAlpha());
        showFps = options.common.fps;
        sceneReady = true;
        return true;
    }
    return true;
}

// Makes the surface's EGL surface current at the view's size and scale; the
// frame is drawn by the caller.
bool Host::makeCurrentOn(Surface& s, const OutputView& view) {
    const int width = view.bufferWidth();
    const int height = view.bufferHeight();
    if (s.eglWindow == nullptr) {
        s.eglWindow = wlcalls().createEglWindow(s.surface, width, height);
        if (s.eglWindow != nullptr) s.eglSurface = egl.createSurface(s.eglWindow);
        if (s.eglSurface == EGL_NO_SURFACE) return refuse("cannot draw on a surface with EGL") == 0;
        s.eglWidth = width;
        s.eglHeight = height;
    } else if (width != s.eglWidth || height != s.eglHeight) {
        wl_egl_window_resize(s.eglWindow, width, height, 0, 0);
        s.eglWidth = width;
        s.eglHeight = height;
    }
    if (view.scale != s.bufferScale && compositorVersion >= 3) {
        wl_surface_set_buffer_scale(s.surface, view.scale);
        s.bufferScale = view.scale;
    }
    if (!egl.makeCurrent(s.eglSurface))
        return refuse("cannot make the OpenGL context current on a surface") == 0;
    return true;
}

// Every surface whose frame callback came draws the new state and swaps;
// the frame callback asked for first paces it by the compositor.
void Host::drawDue() {
    for (const std::uint32_t name : outputs.dueToDraw(state)) {
        Surface& s = *surfaces.at(name);
        const OutputView& view = *outputs.find(name);
        if (!makeCurrentOn(s, view)) {
            stop(1);
            return;
        }
        drawSceneView(view.bufferWidth(), view.bufferHeight());
        if (showFps) drawFps(s.fps, view.bufferWidth(), view.bufferHeight());
        s.frame = wl_surface_frame(s.surface);
        wl_callback_add_listener(s.frame, &frameListener, &s);
        egl.swap(s.eglSurface);
        outputs.presented(name, state);
    }
}
