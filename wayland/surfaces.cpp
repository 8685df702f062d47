// Each output's surface (a layer surface, or a fullscreen toplevel without
// layer-shell) and the --window's toplevel: their configures, closing, the
// outputs the window is on and its buffer scale, and the frame callbacks.
#include <wayland-egl.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "wayland/host.h"

namespace {

constexpr const char* layerNamespace = "orbivane";

}  // namespace

// Alpha stays at 1 everywhere: the compositor need not blend what lies beneath.
void Host::markOpaque(wl_surface* surface) {
    // The compositor clips the region to the surface, so it need not follow a resize. It is copied
    // when set, so it can be destroyed at once, and it takes effect with the surface's next
    // commit.
    wl_region* everything = wl_compositor_create_region(compositor);
    wl_region_add(everything, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_set_opaque_region(surface, everything);
    wl_region_destroy(everything);
}

// One surface on the output: a layer surface anchored to every edge, or,
// without layer-shell, a toplevel fullscreen on it.
void Host::makeSurface(Surface& s) {
    // A surface already made is left alone, so a second call for the same output is harmless.
    if (options.role == WaylandRole::window || s.surface != nullptr) return;
    s.surface = wl_compositor_create_surface(compositor);
    markOpaque(s.surface);
    const bool saver = options.role == WaylandRole::saver;
    if (!saver) {
        // Clicks and touches go through to what lies beneath.
        wl_region* none = wl_compositor_create_region(compositor);
        // The region must be an empty one: a null region would mean the whole surface takes input.
        wl_surface_set_input_region(s.surface, none);
        wl_region_destroy(none);
    }
    if (layerShell != nullptr) {
        s.layer = zwlr_layer_shell_v1_get_layer_surface(
            layerShell, s.surface, s.output,
            saver ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND,
            layerNamespace);
        // The listeners keep the address of `s`, so the Surface must not move while they exist;
        // the map holds it by pointer.
        zwlr_layer_surface_v1_add_listener(s.layer, &layerListener, &s);
        zwlr_layer_surface_v1_set_anchor(
            s.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // 0 x 0 asks the compositor for the size, which the protocol allows only with opposite
        // edges anchored, as they are above.
        zwlr_layer_surface_v1_set_size(s.layer, 0, 0);
        // The whole output, panels' reserved edges too.
        zwlr_layer_surface_v1_set_exclusive_zone(s.layer, -1);
        // The exclusive mode brings the saver every key while it is up; the background must not
        // take the focus from other windows.
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            s.layer, saver ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                           : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    } else {
        makeToplevel(s);
        xdg_toplevel_set_fullscreen(s.toplevel, s.output);
    }
    // This first commit carries no buffer: it asks for the configure. Attaching a buffer earlier
    // is a protocol error, so drawing waits until the view is configured.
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

// The window is entered under windowName in both `surfaces` and `outputs`, so drawing, frame
// callbacks and dropSurface treat it like an output's surface.
void Host::makeWindow() {
    auto made = std::make_unique<Surface>();
    Surface& s = *made;
    s.host = this;
    s.name = windowName;
    surfaces[windowName] = std::move(made);
    outputs.add(windowName);
    s.surface = wl_compositor_create_surface(compositor);
    markOpaque(s.surface);
    // Only the window needs enter and leave, since its scale depends on the outputs it is on.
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
    // What depends on something else goes first: the EGL surface before its wl_egl_window, and the
    // role objects before the wl_surface. Destroying the callback keeps frameDone from running
    // with a Surface that no longer exists.
    if (s.frame != nullptr) wl_callback_destroy(s.frame);
    if (s.eglSurface != EGL_NO_SURFACE) egl.destroySurface(s.eglSurface);
    if (s.eglWindow != nullptr) wl_egl_window_destroy(s.eglWindow);
    if (s.layer != nullptr) zwlr_layer_surface_v1_destroy(s.layer);
    if (s.toplevel != nullptr) xdg_toplevel_destroy(s.toplevel);
    if (s.xdgSurface != nullptr) xdg_surface_destroy(s.xdgSurface);
    if (s.surface != nullptr) wl_surface_destroy(s.surface);
    if (s.output != nullptr) {
        // The release request exists from version 3 on; older outputs only lose the client's own
        // object.
        if (s.outputVersion >= 3)
            wl_output_release(s.output);
        else
            wl_output_destroy(s.output);
    }
    // This frees the Surface, so `s` must not be used after it. `name` is a copy and stays valid
    // even when it came from this entry. The window's scale is worked out afterwards, without the
    // output that went.
    surfaces.erase(found);
    updateWindowScale();
}

// The window draws at the largest scale of the outputs it is on.
void Host::updateWindowScale() {
    const auto window = surfaces.find(windowName);
    if (window == surfaces.end()) return;
    // A window of 800 x 600 across outputs at scale 1 and 2 gets scale 2 and a buffer of 1600 x
    // 1200. On no known output it gets 1.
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
    // The acknowledgement must precede the commit that answers this configure, which comes later
    // with the swap in drawDue.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    s.host->outputs.configure(s.name, static_cast<int>(width), static_cast<int>(height));
    s.host->firstConfigure();
}

void Host::layerClosed(void* data, zwlr_layer_surface_v1*) {
    Surface& s = *static_cast<Surface*>(data);
    // The Surface behind `data` is gone once this returns. Other outputs keep theirs.
    s.host->dropSurface(s.name);
}

const xdg_surface_listener Host::xdgSurfaceListener = {xdgConfigure};

void Host::xdgConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    Surface& s = *static_cast<Surface*>(data);
    xdg_surface_ack_configure(surface, serial);
    // A toplevel's configure comes in two parts: toplevelConfigure only stores the size, and this
    // event, which ends the sequence, applies it. A stored 0 leaves the choice to OutputSet.
    s.host->outputs.configure(s.name, s.pendingWidth, s.pendingHeight);
    s.host->firstConfigure();
}

const xdg_toplevel_listener Host::toplevelListener = {toplevelConfigure, toplevelClose, nothing,
                                                      nothing};

void Host::toplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                             wl_array*) {
    Surface& s = *static_cast<Surface*>(data);
    s.pendingWidth = width;
    s.pendingHeight = height;
}

// Unlike layerClosed, which drops one surface, closing a toplevel ends the whole run with exit
// code 0.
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
    // An output that is not in the list changes nothing.
    entered.erase(std::remove(entered.begin(), entered.end(), output), entered.end());
    s.host->updateWindowScale();
}

const wl_callback_listener Host::frameListener = {frameDone};

void Host::frameDone(void* data, wl_callback* callback, std::uint32_t) {
    Surface& s = *static_cast<Surface*>(data);
    // A frame callback fires once and is then spent. Clearing the pointer keeps dropSurface from
    // destroying it again, and the view may draw as soon as there is a newer state.
    wl_callback_destroy(callback);
    s.frame = nullptr;
    s.host->outputs.frameDone(s.name);
}
