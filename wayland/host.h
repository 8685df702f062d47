#pragma once

// The Wayland host's own state, shared by its units (not for other folders):
// globals.cpp the connection and the compositor's globals, surfaces.cpp each
// output's surface and the window, input.cpp the seat, drawing.cpp EGL and
// the frames, loop.cpp the wait and the run (runWaylandHost).

#include <wayland-client.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/fps_counter.h"
#include "host/saver_ending.h"
#include "wayland/egl_context.h"
#include "wayland/keyboard.h"
#include "wayland/options.h"
#include "wayland/output_set.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-shell-client.h"

// The --window's surface in the output set; the compositor's global names start at 1.
inline constexpr std::uint32_t windowName = 0;

// Says why on stderr; returns 1.
int refuse(const char* what);
// Nothing else can go on without the compositor: end at once.
[[noreturn]] void connectionLost(wl_display* display);

// Fills listener slots for events we have no use for.
template <class... Args>
void nothing(void*, Args...) {}

class Host;

// The Wayland and EGL objects of one output's surface (or of the window).
struct Surface {
    Host* host = nullptr;
    std::uint32_t name = 0;
    wl_output* output = nullptr;
    std::uint32_t outputVersion = 0;
    // The output has sent its first done: its scale and mode are known.
    bool announced = false;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    int pendingWidth = 0;
    int pendingHeight = 0;
    // The window: the outputs it is on, for its buffer scale.
    std::vector<wl_output*> enteredOutputs;
    wl_egl_window* eglWindow = nullptr;
    EGLSurface eglSurface = EGL_NO_SURFACE;
    int eglWidth = 0;
    int eglHeight = 0;
    int bufferScale = 1;
    wl_callback* frame = nullptr;
    // -fps: the rate of the frames this surface presents.
    FpsCounter fps;
};

class Host {
  public:
    explicit Host(const WaylandOptions& chosen) : options(chosen) {}
    int run();

  private:
    void stop(int code) {
        if (exitCode < 0) exitCode = code;
    }

    // globals.cpp
    bool connect();
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void globalRemove(void* data, wl_registry*, std::uint32_t name);
    static void outputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                           std::int32_t height, std::int32_t);
    static void outputDone(void* data, wl_output*);
    static void outputScale(void* data, wl_output*, std::int32_t factor);
    static void ping(void*, xdg_wm_base* base, std::uint32_t serial);
    static const wl_registry_listener registryListener;
    static const wl_output_listener outputListener;
    static const xdg_wm_base_listener wmBaseListener;

    // surfaces.cpp
    void markOpaque(wl_surface* surface);
    void makeSurface(Surface& s);
    void makeWindow();
    void makeToplevel(Surface& s);
    void dropSurface(std::uint32_t name);
    void updateWindowScale();
    static void layerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                               std::uint32_t width, std::uint32_t height);
    static void layerClosed(void* data, zwlr_layer_surface_v1*);
    static void xdgConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
    static void toplevelConfigure(void* data, xdg_toplevel*, std::int32_t width,
                                  std::int32_t height, wl_array*);
    static void toplevelClose(void* data, xdg_toplevel*);
    static void surfaceEnter(void* data, wl_surface*, wl_output* output);
    static void surfaceLeave(void* data, wl_surface*, wl_output* output);
    static void frameDone(void* data, wl_callback* callback, std::uint32_t);
    static const zwlr_layer_surface_v1_listener layerListener;
    static const xdg_surface_listener xdgSurfaceListener;
    static const xdg_toplevel_listener toplevelListener;
    static const wl_surface_listener surfaceListener;
    static const wl_callback_listener frameListener;

    // input.cpp
    void input(const InputEvent& event) {
        if (options.role == WaylandRole::saver && ending.ends(event)) stop(0);
    }
    void viewKey(std::uint32_t key, bool pressed);
    void setSeatCapabilities(std::uint32_t capabilities);
    template <class Device, class Listener>
    void follow(bool wanted, Device*& device, Device* (*get)(wl_seat*),
                int (*listen)(Device*, const Listener*, void*), const Listener& listener,
                void (*destroy)(Device*));
    static void seatCapabilities(void* data, wl_seat*, std::uint32_t capabilities);
    static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                       std::uint32_t size);
    static void keyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*);
    static void key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                    std::uint32_t state);
    static void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    static void pointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface*,
                             wl_fixed_t x, wl_fixed_t y);
    static void pointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*);
    static void pointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y);
    static void pointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                              std::uint32_t state);
    static void pointerAxis(void* data, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t);
    static void touchDown(void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface*,
                          std::int32_t, wl_fixed_t, wl_fixed_t);
    static const wl_seat_listener seatListener;
    static const wl_keyboard_listener keyboardListener;
    static const wl_pointer_listener pointerListener;
    static const wl_touch_listener touchListener;

    // drawing.cpp
    bool startScene();
    bool makeCurrentOn(Surface& s, const OutputView& view);
    void drawDue();

    // loop.cpp
    void waitForEvents(int timeoutMs);
    // The loop's steps (host/frame_loop.h).
    class LoopSteps;
    bool startSceneWhenDue();
    void update(float elapsedMs);
    void loop();
    void disconnect();
    // The start-up bound runs while outputs are offered and none of our
    // surfaces has had its first configure; with no outputs it waits for one.
    void followStartupBound();
    void firstConfigure();

    const WaylandOptions options;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    std::uint32_t compositorVersion = 0;
    xdg_wm_base* wmBase = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    wl_seat* seat = nullptr;
    std::uint32_t seatName = 0;
    wl_keyboard* keyboardDevice = nullptr;
    wl_pointer* pointer = nullptr;
    wl_touch* touch = nullptr;
    // Surfaces are made once the globals are all known.
    bool started = false;
    bool sceneReady = false;
    bool showFps = false;
    // The start-up bound: running (from the connection), and over once a
    // surface was configured.
    bool boundRunning = false;
    bool configuredOnce = false;
    int exitCode = -1;

    std::map<std::uint32_t, std::unique_ptr<Surface>> surfaces;
    OutputSet outputs;
    EglContext egl;
    Keyboard keyboard;
    SaverEnding ending;
    // Each scene update is a new state for every surface to show.
    std::uint64_t state = 0;
};
