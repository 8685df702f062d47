// The run: connect, make the surfaces, then update the scene when a frame is
// due, draw, and sleep on the connection until the next; tear down at the end.
#include <errno.h>
#include <poll.h>

#include "host/ending_signals.h"
#include "host/frame_loop.h"
#include "host/startup_bound.h"
#include "render/scene.h"
#include "wayland/host.h"
#include "wayland/wayland_host.h"
#include "wayland/wlcalls.h"

namespace {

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
    endOnSignals();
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

// The loop's steps on the Wayland connection (see host/frame_loop.h). Each
// surface is drawn when its frame callback came, updated or not.
class Host::LoopSteps {
  public:
    explicit LoopSteps(Host& on) : host(on) {}

    // The scene is set up on the first surface that can draw.
    bool handleEvents() { return host.startSceneWhenDue(); }
    bool ready() const { return host.sceneReady; }
    void update(float elapsedMs) { host.update(elapsedMs); }
    void draw(bool) { host.drawDue(); }
    bool stopped() const { return host.exitCode >= 0; }
    void wait(int ms) { host.waitForEvents(ms); }

  private:
    Host& host;
};

// False once the run is over, or when the scene could not be set up.
bool Host::startSceneWhenDue() {
    if (exitCode >= 0) return false;
    if (sceneReady || startScene()) return true;
    stop(1);
    return false;
}

void Host::update(float elapsedMs) {
    updateScene(elapsedMs);
    ++state;
}

void Host::loop() {
    LoopSteps steps(*this);
    runFrameLoop(steps, frameIntervalMs(options.common.delayMicroseconds));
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
