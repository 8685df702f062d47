/*
 * Runs the program from connection to teardown and draws the scene on its surfaces. run makes the
 * surfaces and loops: startScene sets the scene up once a view is configured, a due frame updates
 * it, drawDue shows it, and waitForEvents sleeps until the next frame or event. The counter
 * `state` links updating and drawing, since OutputSet compares it with what each surface last
 * showed. The loop goes on while `exitCode` is negative.
 */
#include "wayland/wayland_host.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <wayland-egl.h>

#include <cstdint>

#include "core/frame_timer.h"
#include "core/host_services.h"
#include "host/frame_pacing.h"
#include "host/opaque_alpha.h"
#include "host/text_overlay.h"
#include "render/scene.h"
#include "wayland/host.h"

// The scene is set up on the first surface that can draw, at its size.
bool Host::startScene() {
    for (const OutputView& view : outputs.views()) {
        if (!view.configured) continue;
        Surface& s = *surfaces.at(view.name);
        // The context must be current before initScene and the other setup calls can use GL.
        if (!makeCurrentOn(s, view)) return false;
        initScene(view.bufferWidth(), view.bufferHeight());
        if (egl.keepsAlpha()) opaqueAlphaSetUp();
        // The font is loaded only when the rate is asked for; if that fails, the run goes on
        // without it.
        showFps = options.common.fps && loadFpsFont(fpsFont);
        sceneReady = true;
        return true;
    }
    // No view is configured yet, which is no failure: sceneReady stays false, and the loop waits
    // for events and tries again.
    return true;
}

// Makes the surface's EGL surface current at the view's size and scale; the
// frame is drawn by the caller.
bool Host::makeCurrentOn(Surface& s, const OutputView& view) {
    const int width = view.bufferWidth();
    const int height = view.bufferHeight();
    if (s.eglWindow == nullptr) {
        s.eglWindow = wl_egl_window_create(s.surface, width, height);
        if (s.eglWindow != nullptr) s.eglSurface = egl.createSurface(s.eglWindow);
        if (s.eglSurface == EGL_NO_SURFACE) return refuse("cannot draw on a surface with EGL") == 0;
        s.eglWidth = width;
        s.eglHeight = height;
    } else if (width != s.eglWidth || height != s.eglHeight) {
        // A 1280 x 720 view going from scale 1 to 2 needs a 2560 x 1440 buffer.
        wl_egl_window_resize(s.eglWindow, width, height, 0, 0);
        s.eglWidth = width;
        s.eglHeight = height;
    }
    // The request exists from version 3 on. It takes effect with the commit made by the swap,
    // together with the buffer of the new size.
    if (view.scale != s.bufferScale && compositorVersion >= 3) {
        wl_surface_set_buffer_scale(s.surface, view.scale);
        s.bufferScale = view.scale;
    }
    return egl.makeCurrent(s.eglSurface);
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
        if (egl.keepsAlpha()) opaqueAlphaBeforeFrame();
        drawSceneView(view.bufferWidth(), view.bufferHeight());
        if (showFps) {
            s.fps.frameAt(hostMilliseconds());
            drawOverlayText(fpsFont.listBase, s.fps.text(), view.bufferWidth(), view.bufferHeight(),
                            fpsFont.baseline);
        }
        // The swap commits the surface, and the callback request must be part of that commit.
        // Asked for afterwards, it would wait for another commit, while the view waits for the
        // callback before drawing again.
        s.frame = wl_surface_frame(s.surface);
        wl_callback_add_listener(s.frame, &frameListener, &s);
        egl.swap(s.eglSurface);
        outputs.presented(name, state);
    }
}

namespace {

// SIGTERM and SIGINT end it at once, whatever the parent left blocked or ignored.
void defaultTermination() {
    // Ignored signals and the blocked mask are both inherited through exec, so both are reset.
    sigset_t ending;
    sigemptyset(&ending);
    for (const int each : {SIGTERM, SIGINT}) {
        signal(each, SIG_DFL);
        sigaddset(&ending, each);
    }
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

}  // namespace

// Sleeps on the connection for at most `timeoutMs` (-1: until an event),
// then handles what came.
void Host::waitForEvents(int timeoutMs) {
    // Preparing fails while events are still queued. They are handled first, or the poll could
    // sleep on events that have already been read.
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0) connectionLost(display);
    pollfd connection{wl_display_get_fd(display), POLLIN, 0};
    // Requests must go out before the sleep, or the compositor could not answer them. EAGAIN means
    // the socket is full, so the poll also wakes when it can be written again.
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            connectionLost(display);
        }
        connection.events |= POLLOUT;
    }
    const int ready = poll(&connection, 1, timeoutMs);
    if (ready > 0 && (connection.revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display) < 0) connectionLost(display);
    } else {
        // Each prepared read must end in a read or a cancel. After a timeout, a signal or mere
        // room to write, there is nothing to read.
        wl_display_cancel_read(display);
    }
    // Reading only queues the events; their handlers run here.
    if (wl_display_dispatch_pending(display) < 0) connectionLost(display);
}

int Host::run() {
    defaultTermination();
    if (!connect()) return 1;
    started = true;
    if (options.role == WaylandRole::window) {
        makeWindow();
    } else {
        for (auto& [name, s] : surfaces)
            if (s->announced) makeSurface(*s);
    }

    const float intervalMs = frameIntervalMs(options.common.delayMicroseconds);
    bool firstFrame = true;
    while (exitCode < 0) {
        if (!sceneReady && !startScene()) return 1;
        // Until the scene is ready no frame can be due, so only an event ends the sleep.
        int timeoutMs = -1;
        if (sceneReady) {
            if (frameDue(firstFrame, theTimer.sinceLastTick(), intervalMs)) {
                firstFrame = false;
                updateScene(theTimer.tick());
                ++state;
            }
            drawDue();
            // drawDue may have stopped the run; leaving here avoids one more sleep before the
            // teardown.
            if (exitCode >= 0) break;
            timeoutMs = frameWaitMs(theTimer.sinceLastTick(), intervalMs);
        }
        waitForEvents(timeoutMs);
    }

    while (!surfaces.empty()) dropSurface(surfaces.begin()->first);
    if (seat != nullptr) {
        setSeatCapabilities(0);
        wl_seat_destroy(seat);
    }
    // The surfaces are already gone: their EGL surfaces need the display that is closed here, and
    // xdg_wm_base must not be destroyed while its xdg surfaces exist.
    egl.close();
    if (layerShell != nullptr) zwlr_layer_shell_v1_destroy(layerShell);
    if (wmBase != nullptr) xdg_wm_base_destroy(wmBase);
    wl_compositor_destroy(compositor);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return exitCode;
}

int runWaylandHost(const WaylandOptions& options) {
    Host host(options);
    return host.run();
}
