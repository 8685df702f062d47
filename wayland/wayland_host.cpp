#include "wayland/wayland_host.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <wayland-egl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/frame_timer.h"
#include "core/host_services.h"
#include "host/frame_pacing.h"
#include "host/key_map.h"
#include "host/opaque_alpha.h"
#include "host/text_overlay.h"
#include "render/scene.h"
#include "wayland/host.h"

void Host::setSeatCapabilities(std::uint32_t capabilities) {
    const bool wantKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool wantPointer =
        (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && options.role == WaylandRole::saver;
    const bool wantTouch =
        (capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0 && options.role == WaylandRole::saver;
    if (!wantKeyboard) releaseHeldKeys();
    follow(wantKeyboard, keyboardDevice, wl_seat_get_keyboard, wl_keyboard_add_listener,
           keyboardListener, wl_keyboard_destroy);
    follow(wantPointer, pointer, wl_seat_get_pointer, wl_pointer_add_listener, pointerListener,
           wl_pointer_destroy);
    follow(wantTouch, touch, wl_seat_get_touch, wl_touch_add_listener, touchListener,
           wl_touch_destroy);
}

// Gets one of the seat's devices when it is wanted and not held, and lets it
// go when it is held and no longer wanted.
template <class Device, class Listener>
void Host::follow(bool wanted, Device*& device, Device* (*get)(wl_seat*),
                  int (*listen)(Device*, const Listener*, void*), const Listener& listener,
                  void (*destroy)(Device*)) {
    if (wanted && device == nullptr) {
        device = get(seat);
        listen(device, &listener, this);
    } else if (!wanted && device != nullptr) {
        destroy(device);
        device = nullptr;
    }
}

const wl_seat_listener Host::seatListener = {seatCapabilities, nothing};

void Host::seatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    static_cast<Host*>(data)->setSeatCapabilities(capabilities);
}

const wl_keyboard_listener Host::keyboardListener = {keymap, nothing,   keyboardLeave,
                                                     key,    modifiers, nothing};

void Host::keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                  std::uint32_t size) {
    static_cast<Host*>(data)->keyboard.setKeymap(format, fd, size);
}

void Host::keyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    static_cast<Host*>(data)->releaseHeldKeys();
}

void Host::key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
               std::uint32_t state) {
    Host& host = *static_cast<Host*>(data);
    const bool pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    switch (host.options.role) {
        case WaylandRole::saver:
            host.input({pressed ? InputKind::keyPress : InputKind::keyRelease});
            break;
        case WaylandRole::window:
            host.viewKey(host.keyboard.keysym(key), pressed);
            break;
        case WaylandRole::background:
            break;
    }
}

void Host::modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                     std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    static_cast<Host*>(data)->keyboard.setModifiers(depressed, latched, locked, group);
}

void Host::viewKey(std::uint32_t keysym, bool pressed) {
    if (keysym == 0) return;
    auto held = std::find(heldKeysyms.begin(), heldKeysyms.end(), keysym);
    if (pressed && held == heldKeysyms.end()) heldKeysyms.push_back(keysym);
    if (!pressed && held != heldKeysyms.end()) heldKeysyms.erase(held);
    if (applyKeysym(keysym, pressed) == KeyOutcome::quit) stop(0);
}

// Releases never come for keys held while the focus went elsewhere.
void Host::releaseHeldKeys() {
    const std::vector<std::uint32_t> held = heldKeysyms;
    heldKeysyms.clear();
    for (const std::uint32_t keysym : held) applyKeysym(keysym, false);
}

const wl_pointer_listener Host::pointerListener = {
    pointerEnter, pointerLeave, pointerMotion, pointerButton, pointerAxis,
    nothing,      nothing,      nothing,       nothing,       nothing};

void Host::pointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface*,
                        wl_fixed_t x, wl_fixed_t y) {
    Host& host = *static_cast<Host*>(data);
    if (host.options.role != WaylandRole::saver) return;
    // No cursor over the saver.
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    host.input({InputKind::pointerEnter, wl_fixed_to_double(x), wl_fixed_to_double(y)});
}

void Host::pointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    static_cast<Host*>(data)->input({InputKind::pointerLeave});
}

void Host::pointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    static_cast<Host*>(data)->input(
        {InputKind::pointerMotion, wl_fixed_to_double(x), wl_fixed_to_double(y)});
}

void Host::pointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                         std::uint32_t state) {
    static_cast<Host*>(data)->input({state == WL_POINTER_BUTTON_STATE_PRESSED
                                         ? InputKind::buttonPress
                                         : InputKind::buttonRelease});
}

void Host::pointerAxis(void* data, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {
    static_cast<Host*>(data)->input({InputKind::axis});
}

const wl_touch_listener Host::touchListener = {touchDown, nothing, nothing, nothing,
                                               nothing,   nothing, nothing};

void Host::touchDown(void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface*, std::int32_t,
                     wl_fixed_t, wl_fixed_t) {
    static_cast<Host*>(data)->input({InputKind::touchDown});
}

// The scene is set up on the first surface that can draw, at its size.
bool Host::startScene() {
    for (const OutputView& view : outputs.views()) {
        if (!view.configured) continue;
        Surface& s = *surfaces.at(view.name);
        if (!makeCurrentOn(s, view)) return false;
        initScene(view.bufferWidth(), view.bufferHeight());
        if (egl.keepsAlpha()) opaqueAlphaSetUp();
        showFps = options.common.fps && loadFpsFont(fpsFont);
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
        s.eglWindow = wl_egl_window_create(s.surface, width, height);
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
        s.frame = wl_surface_frame(s.surface);
        wl_callback_add_listener(s.frame, &frameListener, &s);
        egl.swap(s.eglSurface);
        outputs.presented(name, state);
    }
}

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
        if (wl_display_read_events(display) < 0) connectionLost(display);
    } else {
        wl_display_cancel_read(display);
    }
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

    while (!surfaces.empty()) dropSurface(surfaces.begin()->first);
    if (seat != nullptr) {
        setSeatCapabilities(0);
        wl_seat_destroy(seat);
    }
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
