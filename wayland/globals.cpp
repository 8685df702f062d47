// The connection and the compositor's globals: what is bound, each output's
// mode and scale, and what goes when a global is removed.
#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "wayland/host.h"
#include "wayland/wlcalls.h"

// The fixed result lets a bool function report and fail in one statement: refuse(...) == 0 is
// false.
int refuse(const char* what) {
    std::fprintf(stderr, "orbivane-wayland: %s\n", what);
    return 1;
}

// Only EPROTO comes with details of the offending object, whose interface may be null. _exit skips
// destructors and exit handlers, which might otherwise use the dead connection.
void connectionLost(wl_display* display) {
    const int code = wl_display_get_error(display);
    if (code == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t error = wl_display_get_protocol_error(display, &interface, &id);
        std::fprintf(stderr, "orbivane-wayland: protocol error %u on %s %u\n", error,
                     interface != nullptr ? interface->name : "an object", id);
    } else {
        std::fprintf(stderr, "orbivane-wayland: lost the connection to the Wayland compositor\n");
    }
    _exit(1);
}

bool Host::connect() {
    display = wlcalls().connect(nullptr);
    if (display == nullptr) return refuse("cannot connect to a Wayland display") == 0;
    registry = wl_display_get_registry(display);
    // The listener has to be in place before the first roundtrip, which dispatches the
    // announcements to global().
    wlcalls().listenRegistry(registry, &registryListener, this);
    // The globals, then what the bound ones send at once (outputs' modes and scales).
    if (wlcalls().roundtrip(display) < 0 || wlcalls().roundtrip(display) < 0)
        connectionLost(display);
    if (compositor == nullptr) return refuse("the compositor offers no wl_compositor") == 0;
    // Layer shell is enough for the other roles; a window, or a compositor without layer shell,
    // needs xdg-shell.
    const bool needsXdg = options.role == WaylandRole::window || layerShell == nullptr;
    if (needsXdg && wmBase == nullptr)
        return refuse(options.role == WaylandRole::window
                          ? "the compositor offers no xdg_wm_base (xdg-shell)"
                          : "the compositor offers neither zwlr_layer_shell_v1 nor xdg_wm_base") ==
               0;
    std::string error;
    if (!egl.open(display, error)) return refuse(error.c_str()) == 0;
    return true;
}

const wl_registry_listener Host::registryListener = {global, globalRemove};

// Called for each global, at connection and whenever one appears later. Versions are capped with
// min: binding above the offered version is a protocol error, and binding above the one handled
// here could bring events the listeners have no slot for. A compositor offering version 6 of
// wl_compositor is bound at 4.
void Host::global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version) {
    Host& host = *static_cast<Host*>(data);
    const std::string which(interface);
    if (which == wl_compositor_interface.name) {
        host.compositorVersion = std::min(version, 4u);
        host.compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, host.compositorVersion));
    } else if (which == xdg_wm_base_interface.name) {
        host.wmBase = static_cast<xdg_wm_base*>(
            wl_registry_bind(registry, name, &xdg_wm_base_interface, std::min(version, 3u)));
        xdg_wm_base_add_listener(host.wmBase, &wmBaseListener, &host);
    } else if (which == zwlr_layer_shell_v1_interface.name) {
        host.layerShell = static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(
            registry, name, &zwlr_layer_shell_v1_interface, std::min(version, 4u)));
    } else if (which == wl_seat_interface.name && host.seat == nullptr) {
        // Only one seat is followed at a time. Its name is kept because a removal is announced by
        // name alone.
        host.seatName = name;
        host.seat = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
        wl_seat_add_listener(host.seat, &seatListener, &host);
    } else if (which == wl_output_interface.name && host.outputs.add(name)) {
        // The Surface is on the heap, so the address given to the output listener stays valid when
        // the pointer moves into the map.
        auto made = std::make_unique<Surface>();
        Surface& s = *made;
        s.host = &host;
        s.name = name;
        s.outputVersion = std::min(version, 3u);
        s.output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, s.outputVersion));
        wl_output_add_listener(s.output, &outputListener, &s);
        // Before version 2 there is no done event to wait for.
        s.announced = s.outputVersion < 2;
        host.surfaces[name] = std::move(made);
        // An output plugged in after the start gets its surface here only if it sends no done
        // event; otherwise outputDone makes it.
        if (host.started && s.announced) host.makeSurface(s);
        if (host.started) host.followStartupBound();
    }
}

// The seat's devices are let go through a capability set of 0 before the seat itself is destroyed.
// With seat null again, a seat announced later can be bound.
void Host::globalRemove(void* data, wl_registry*, std::uint32_t name) {
    Host& host = *static_cast<Host*>(data);
    if (host.seat != nullptr && name == host.seatName) {
        host.setSeatCapabilities(0);
        wl_seat_destroy(host.seat);
        host.seat = nullptr;
        return;
    }
    host.dropSurface(name);
    if (host.started) host.followStartupBound();
}

// Slots follow the protocol's event order: geometry, mode, done, scale, name, description. The
// last two arrive from version 4 on, above the version bound here.
const wl_output_listener Host::outputListener = {nothing,     outputMode, outputDone,
                                                 outputScale, nothing,    nothing};

void Host::outputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                      std::int32_t height, std::int32_t) {
    Surface& s = *static_cast<Surface*>(data);
    // An output may list modes it is not using; only the current one gives its size.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) s.host->outputs.setMode(s.name, width, height);
}

// Done closes a batch of output events. The first one means mode and scale are in, so the surface
// can be made, if the host has started. Later ones report changes, which may alter the window's
// scale.
void Host::outputDone(void* data, wl_output*) {
    Surface& s = *static_cast<Surface*>(data);
    if (s.announced) {
        s.host->updateWindowScale();
        return;
    }
    s.announced = true;
    if (s.host->started) s.host->makeSurface(s);
}

void Host::outputScale(void* data, wl_output*, std::int32_t factor) {
    Surface& s = *static_cast<Surface*>(data);
    // Only recorded here; the window's scale is updated when done arrives.
    s.host->outputs.setScale(s.name, factor);
}

const xdg_wm_base_listener Host::wmBaseListener = {ping};

void Host::ping(void*, xdg_wm_base* base, std::uint32_t serial) {
    // The pong must carry the ping's serial, or the compositor may treat the client as
    // unresponsive.
    xdg_wm_base_pong(base, serial);
}
