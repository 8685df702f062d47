// orbivane-wayland with one of the host's Wayland or EGL calls
// (wayland/wlcalls.h) failed, or globals hidden, for
// tests/wayland/host-faults.sh. ORBIVANE_WAYLAND_FAULT=NAME:N fails the N-th
// call of NAME, NAME:N+ that one and every later one, NAME:N:hang makes it
// never return; ORBIVANE_WAYLAND_HIDE lists interfaces (comma-separated) the
// compositor seems not to offer. Each fails as the system would: a null or
// false answer, a connection lost under a roundtrip or an event read.
#include <sys/socket.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/host/call_fault.h"
#include "wayland/options.h"
#include "wayland/wayland_host.h"
#include "wayland/wlcalls.h"

namespace {

// The replacement calls below are lambdas that capture nothing, so what they share is kept here at
// file scope and must be set before the host runs.
CallFault fault;
WlCalls real;
std::string hidden;

// Each wrapper that can fail asks here once per call, before it does anything else, so the N of
// NAME:N counts the host's own calls of that name.
bool failing(const char* name) {
    return failing(fault, name);
}

// Shuts both directions but leaves the descriptor open, since the display still owns it and closes
// it on disconnect.
void loseConnection(wl_display* display) {
    shutdown(wl_display_get_fd(display), SHUT_RDWR);
}

// The host's own registry listener, behind one that drops hidden globals.
const wl_registry_listener* hostListener = nullptr;

void filteredGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                    std::uint32_t version) {
    // The commas on both sides make whole names match: hiding "wl_seat_x" leaves "wl_seat" alone.
    // A space after a comma in the list would keep that name from matching.
    if (("," + hidden + ",").find("," + std::string(interface) + ",") != std::string::npos) return;
    hostListener->global(data, registry, name, interface, version);
}

// Removals are not filtered, so the host can be told that a name has gone which it was never
// given.
void filteredRemove(void* data, wl_registry* registry, std::uint32_t name) {
    hostListener->global_remove(data, registry, name);
}

// libwayland keeps the pointer to a listener and does not copy it, so this has to outlive the
// registry.
const wl_registry_listener filter = {filteredGlobal, filteredRemove};

void armFault() {
    // The copy must be taken before any member is replaced; otherwise real would hold the wrappers
    // and each would call itself without end.
    real = wlcalls();
    WlCalls& calls = wlcalls();
    calls.connect = [](const char* name) -> wl_display* {
        return failing("connect") ? nullptr : real.connect(name);
    };
    calls.roundtrip = [](wl_display* d) -> int {
        // No error is made up here: the real roundtrip runs on the dead socket and fails by
        // itself, leaving the display in the error state the host would meet in earnest.
        if (failing("roundtrip")) loseConnection(d);
        return real.roundtrip(d);
    };
    calls.listenRegistry = [](wl_registry* r, const wl_registry_listener* l, void* data) -> int {
        // Kept before the real call, so that the filter has somewhere to forward to by the time
        // events are dispatched. The data pointer passes through unchanged.
        hostListener = l;
        return real.listenRegistry(r, &filter, data);
    };
    calls.readEvents = [](wl_display* d) -> int {
        if (failing("readEvents")) loseConnection(d);
        return real.readEvents(d);
    };
    // From here on a failing call never reaches the real one, so nothing is created that the host
    // would not know of.
    calls.getProcAddress = [](const char* name) -> __eglMustCastToProperFunctionPointerType {
        return failing("getProcAddress") ? nullptr : real.getProcAddress(name);
    };
    calls.initialize = [](EGLDisplay d, EGLint* major, EGLint* minor) -> EGLBoolean {
        return failing("initialize") ? EGL_FALSE : real.initialize(d, major, minor);
    };
    calls.bindApi = [](EGLenum api) -> EGLBoolean {
        return failing("bindApi") ? EGL_FALSE : real.bindApi(api);
    };
    calls.chooseConfig = [](EGLDisplay d, const EGLint* attributes, EGLConfig* configs, EGLint size,
                            EGLint* count) -> EGLBoolean {
        // On a fault neither configs nor count is written, so the host may read them only after
        // checking the result.
        return failing("chooseConfig") ? EGL_FALSE
                                       : real.chooseConfig(d, attributes, configs, size, count);
    };
    calls.createContext = [](EGLDisplay d, EGLConfig c, EGLContext share,
                             const EGLint* attributes) -> EGLContext {
        return failing("createContext") ? EGL_NO_CONTEXT
                                        : real.createContext(d, c, share, attributes);
    };
    calls.createEglWindow = [](wl_surface* s, int width, int height) -> wl_egl_window* {
        return failing("createEglWindow") ? nullptr : real.createEglWindow(s, width, height);
    };
    calls.createWindowSurface = [](EGLDisplay d, EGLConfig c, EGLNativeWindowType w,
                                   const EGLint* attributes) -> EGLSurface {
        return failing("createWindowSurface") ? EGL_NO_SURFACE
                                              : real.createWindowSurface(d, c, w, attributes);
    };
    calls.swapInterval = [](EGLDisplay d, EGLint interval) -> EGLBoolean {
        return failing("swapInterval") ? EGL_FALSE : real.swapInterval(d, interval);
    };
    calls.makeCurrent = [](EGLDisplay d, EGLSurface draw, EGLSurface read,
                           EGLContext c) -> EGLBoolean {
        return failing("makeCurrent") ? EGL_FALSE : real.makeCurrent(d, draw, read, c);
    };
}

}  // namespace

int main(int argc, char** argv) {
    fault = parseCallFault(std::getenv("ORBIVANE_WAYLAND_FAULT"));
    if (const char* hide = std::getenv("ORBIVANE_WAYLAND_HIDE")) hidden = hide;
    // Has to come before runWaylandHost, so that even its first connect goes through the wrappers.
    armFault();
    const ParsedWaylandOptions parsed = parseWaylandOptions(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "orbivane-wayland: %s\n", parsed.error.c_str());
        return 2;
    }
    return runWaylandHost(parsed.options);
}
