#include "wayland/wayland_host.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <wayland-egl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/frame_timer.h"
#include "core/host_services.h"
#include "host/frame_pacing.h"
#include "host/key_map.h"
#include "host/opaque_alpha.h"
#include "host/text_overlay.h"
#include "render/scene.h"
#include "wayland/host.h"

namespace {

constexpr const char* layerNamespace = "orbivane";

}  // namespace

// Alpha stays at 1 everywhere: the compositor need not blend what lies beneath.
void Host::markOpaque(wl_surface* surface) {
    wl_region* everything = wl_compositor_create_region(compositor);
    wl_region_add(everything, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_set_opaque_region(surface, everything);
    wl_region_destroy(everything);
}

// One surface on the output: a layer surface anchored to every edge, or,
// without layer-shell, a toplevel fullscreen on it.
void Host::makeSurface(Surface& s) {
    if (options.role == WaylandRole::window || s.surface != nullptr) return;
    s.surface = wl_compositor_create_surface(compositor);
    markOpaque(s.surface);
    const bool saver = options.role == WaylandRole::saver;
    if (!saver) {
        // Clicks and touches go through to what lies beneath.
        wl_region* none = wl_compositor_create_region(compositor);
        wl_surface_set_input_region(s.surface, none);
        wl_region_destroy(none);
    }
    if (layerShell != nullptr) {
        s.layer = zwlr_layer_shell_v1_get_layer_surface(
            layerShell, s.surface, s.output,
            saver ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND,
            layerNamespace);
        zwlr_layer_surface_v1_add_listener(s.layer, &layerListener, &s);
        zwlr_layer_surface_v1_set_anchor(
            s.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_size(s.layer, 0, 0);
        // The whole output, panels' reserved edges too.
        zwlr_layer_surface_v1_set_exclusive_zone(s.layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            s.layer, saver ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                           : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    } else {
        makeToplevel(s);
        xdg_toplevel_set_fullscreen(s.toplevel, s.output);
    }
    wl_surface_commit(s.surface);
}

void Host::makeToplevel(Surface& s) {
    s.xdgSurface = xdg_wm_base_get_xdg_surface(wmBase, s.surface);
    xdg_surface_add_listener(s.xdgSurface, &xdgSurfaceListener, &s);
    s.toplevel = xdg_surface_get_toplevel(s.xdgSurface);
    xdg_toplevel_add_listener(s.toplevel, &toplevelListener, &s);
    xdg_toplevel_set_title(s.toplevel, "Orbivane");
    xdg_toplevel_set_app_id(s.toplevel, "orbivane");
}

void Host::makeWindow() {
    auto made = std::make_unique<Surface>();
    Surface& s = *made;
    s.host = this;
    s.name = windowName;
    surfaces[windowName] = std::move(made);
    outputs.add(windowName);
    s.surface = wl_compositor_create_surface(compositor);
    markOpaque(s.surface);
    wl_surface_add_listener(s.surface, &surfaceListener, &s);
    makeToplevel(s);
    wl_surface_commit(s.surface);
}

// Destroys one output's surface and everything with it; the others go on.
void Host::dropSurface(std::uint32_t name) {
    const auto found = surfaces.find(name);
    if (found == surfaces.end()) return;
    Surface& s = *found->second;
    outputs.remove(name);
    if (s.frame != nullptr) wl_callback_destroy(s.frame);
    if (s.eglSurface != EGL_NO_SURFACE) egl.destroySurface(s.eglSurface);
    if (s.eglWindow != nullptr) wl_egl_window_destroy(s.eglWindow);
    if (s.layer != nullptr) zwlr_layer_surface_v1_destroy(s.layer);
    if (s.toplevel != nullptr) xdg_toplevel_destroy(s.toplevel);
    if (s.xdgSurface != nullptr) xdg_surface_destroy(s.xdgSurface);
    if (s.surface != nullptr) wl_surface_destroy(s.surface);
    if (s.output != nullptr) {
        if (s.outputVersion >= 3)
            wl_output_release(s.output);
        else
            wl_output_destroy(s.output);
    }
    surfaces.erase(found);
    updateWindowScale();
}

// The window draws at the largest scale of the outputs it is on.
void Host::updateWindowScale() {
    const auto window = surfaces.find(windowName);
    if (window == surfaces.end()) return;
    int scale = 1;
    for (wl_output* output : window->second->enteredOutputs)
        for (const auto& [name, s] : surfaces)
            if (s->output == output)
                if (const OutputView* view = outputs.find(name))
                    scale = std::max(scale, view->scale);
    outputs.setScale(windowName, scale);
}

const zwlr_layer_surface_v1_listener Host::layerListener = {layerConfigure, layerClosed};

void Host::layerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                          std::uint32_t width, std::uint32_t height) {
    Surface& s = *static_cast<Surface*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    s.host->outputs.configure(s.name, static_cast<int>(width), static_cast<int>(height));
}

void Host::layerClosed(void* data, zwlr_layer_surface_v1*) {
    Surface& s = *static_cast<Surface*>(data);
    s.host->dropSurface(s.name);
}

const xdg_surface_listener Host::xdgSurfaceListener = {xdgConfigure};

void Host::xdgConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    Surface& s = *static_cast<Surface*>(data);
    xdg_surface_ack_configure(surface, serial);
    s.host->outputs.configure(s.name, s.pendingWidth, s.pendingHeight);
}

const xdg_toplevel_listener Host::toplevelListener = {toplevelConfigure, toplevelClose, nothing,
                                                      nothing};

void Host::toplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                             wl_array*) {
    Surface& s = *static_cast<Surface*>(data);
    s.pendingWidth = width;
    s.pendingHeight = height;
}

void Host::toplevelClose(void* data, xdg_toplevel*) {
    static_cast<Surface*>(data)->host->stop(0);
}

const wl_surface_listener Host::surfaceListener = {surfaceEnter, surfaceLeave};

void Host::surfaceEnter(void* data, wl_surface*, wl_output* output) {
    Surface& s = *static_cast<Surface*>(data);
    s.enteredOutputs.push_back(output);
    s.host->updateWindowScale();
}

void Host::surfaceLeave(void* data, wl_surface*, wl_output* output) {
    Surface& s = *static_cast<Surface*>(data);
    auto& entered = s.enteredOutputs;
    entered.erase(std::remove(entered.begin(), entered.end(), output), entered.end());
    s.host->updateWindowScale();
}

const wl_callback_listener Host::frameListener = {frameDone};

void Host::frameDone(void* data, wl_callback* callback, std::uint32_t) {
    Surface& s = *static_cast<Surface*>(data);
    wl_callback_destroy(callback);
    s.frame = nullptr;
    s.host->outputs.frameDone(s.name);
}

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
