// The run: connect, make the surfaces, then update the scene when a frame is
// due, draw, and sleep on the connection until the next; tear down at the end.
#include <errno.h>
#include <poll.h>
#include <signal.h>

#include "core/frame_timer.h"
#include "host/frame_pacing.h"
#include "host/startup_bound.h"
#include "render/scene.h"
#include "wayland/host.h"
#include "wayland/wayland_host.h"
#include "wayland/wlcalls.h"

namespace {

// SIGTERM and SIGINT end it at once, whatever the parent left blocked or ignored.
void defaultTermination() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int each : {SIGTERM, SIGINT}) {
        signal(each, SIG_DFL);
        sigaddset(&ending, each);
    }
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

const char* const boundLine =
    "orbivane-wayland: no configure within 8 s of the connection: giving up\n";

}  // namespace

// Sleeps on the connection for at most `timeoutMs` (-1: until an event),
// then handles what came.
void Host::waitForEvents(int timeoutMs) {
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0) connectionLost(display);
    pollfd connection{wl_display_get_fd(display), POLLIN, 0};
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            connectionLost(display);
        }
        connection.events |= POLLOUT;
    }
    const int ready = poll(&connection, 1, timeoutMs);
    if (ready > 0 && (connection.revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wlcalls().readEvents(display) < 0) connectionLost(display);
    } else {
        wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0) connectionLost(display);
}

void Host::followStartupBound() {
    if (configuredOnce) return;
    bool outputsOffered = false;
    for (const auto& [name, s] : surfaces) outputsOffered = outputsOffered || s->output != nullptr;
    if (outputsOffered && !boundRunning)
        startStartupBound(boundLine);
    else if (!outputsOffered && boundRunning)
        holdStartupBound();
    boundRunning = outputsOffered;
}

void Host::firstConfigure() {
    if (configuredOnce) return;
    configuredOnce = true;
    boundRunning = false;
    startupOver();
}

int Host::run() {
    defaultTermination();
    // From before the connection: a compositor that accepts it and never
    // answers, or one that is stopped, holds the first roundtrip.
    startStartupBound(boundLine);
    boundRunning = true;
    if (connect()) {
        started = true;
        followStartupBound();
        if (options.role == WaylandRole::window) {
            makeWindow();
        } else {
            for (auto& [name, s] : surfaces)
                if (s->announced) makeSurface(*s);
        }
        loop();
    } else {
        stop(1);
    }
    disconnect();
    return exitCode;
}

void Host::loop() {
    const float intervalMs = frameIntervalMs(options.common.delayMicroseconds);
    bool firstFrame = true;
    while (exitCode < 0) {
        if (!sceneReady && !startScene()) {
            stop(1);
            break;
        }
        int timeoutMs = -1;
        if (sceneReady) {
            if (frameDue(firstFrame, theTimer.sinceLastTick(), intervalMs)) {
                firstFrame = false;
                updateScene(theTimer.tick());
                ++state;
            }
            drawDue();
            if (exitCode >= 0) break;
            timeoutMs = frameWaitMs(theTimer.sinceLastTick(), intervalMs);
        }
        waitForEvents(timeoutMs);
    }
}

// Everything made goes, whatever ended the run (a refusal at start too), and
// the connection is closed.
void Host::disconnect() {
    if (display == nullptr) return;
    while (!surfaces.empty()) dropSurface(surfaces.begin()->first);
    if (seat != nullptr) {
        setSeatCapabilities(0);
        wl_seat_destroy(seat);
    }
    egl.close();
    if (layerShell != nullptr) zwlr_layer_shell_v1_destroy(layerShell);
    if (wmBase != nullptr) xdg_wm_base_destroy(wmBase);
    if (compositor != nullptr) wl_compositor_destroy(compositor);
    if (registry != nullptr) wl_registry_destroy(registry);
    wl_display_disconnect(display);
    display = nullptr;
}

int runWaylandHost(const WaylandOptions& options) {
    Host host(options);
    return host.run();
}
