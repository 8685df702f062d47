/*
 * Sets up EGL on a Wayland display and hands out window surfaces that share one context. open()
 * settles the display, the config and the context in that order, each step needing the one before,
 * and the other methods work on what it stored. A caller makes a surface current before drawing
 * and then swaps it. close() undoes open() and leaves the object as if it had not been opened.
 */
#include "wayland/egl_context.h"

#include <EGL/eglext.h>
#include <wayland-egl.h>

#include <cstring>
#include <vector>

#include "wayland/egl_config.h"
#include "wayland/wlcalls.h"

namespace {

// Matches whole names in a space-separated list. A plain strstr would also accept a longer name
// that merely begins with the wanted one, so both neighbours of a hit must be a space or an end of
// the list. After a partial hit the search resumes one character on. A null list, which
// eglQueryString returns on failure, counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

int attribute(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

}  // namespace

bool EglContext::open(wl_display* wayland, std::string& error) {
    // Client extensions are queried without a display, since they tell whether a Wayland display
    // can be asked for at all.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        wlcalls().getProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr ||
        !(hasExtension(clientExtensions, "EGL_EXT_platform_wayland") ||
          hasExtension(clientExtensions, "EGL_KHR_platform_wayland"))) {
        error = "EGL cannot draw on Wayland (no EGL_EXT_platform_wayland)";
        return false;
    }
    display = getPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, wayland, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !wlcalls().initialize(display, &major, &minor)) {
        error = "cannot initialise EGL on the Wayland display";
        // Resetting the display turns a later close() into a no-op. The failures further down keep
        // it, so that close() still terminates the initialised display.
        display = EGL_NO_DISPLAY;
        return false;
    }
    if (!wlcalls().bindApi(EGL_OPENGL_API)) {
        error = "EGL offers no desktop OpenGL";
        return false;
    }

    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_NONE};
    EGLint count = 0;
    // With no array the call only reports how many configs match; the second call fills a vector
    // of that size. The sizes asked for are minimums, so deeper configs such as 10-10-10 come back
    // too and chooseConfig has to filter them.
    wlcalls().chooseConfig(display, wanted, nullptr, 0, &count);
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0) wlcalls().chooseConfig(display, wanted, configs.data(), count, &count);
    configs.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    // Kept in the same order as configs, so the chosen index serves both vectors.
    std::vector<ConfigBits> bits;
    for (EGLConfig each : configs)
        bits.push_back(
            {attribute(display, each, EGL_RED_SIZE), attribute(display, each, EGL_GREEN_SIZE),
             attribute(display, each, EGL_BLUE_SIZE), attribute(display, each, EGL_ALPHA_SIZE)});
    const int chosen = chooseConfig(bits);
    if (chosen < 0) {
        error = "EGL has no 8-8-8 OpenGL window config";
        return false;
    }
    config = configs[static_cast<std::size_t>(chosen)];
    alphaBits = bits[static_cast<std::size_t>(chosen)].alpha;

    // The scene is OpenGL 1.1: a compatibility profile, named where EGL can.
    const bool profiles =
        major > 1 || (major == 1 && minor >= 5) ||
        hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_create_context");
    // Profile attributes exist from EGL 1.5 or with EGL_KHR_create_context. Elsewhere they would
    // be rejected, so the context is then created with default attributes.
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    context = wlcalls().createContext(display, config, EGL_NO_CONTEXT,
                                      profiles ? compatibility : nullptr);
    if (context == EGL_NO_CONTEXT) {
        error = "cannot create an OpenGL context";
        return false;
    }
    return true;
}

void EglContext::close() {
    if (display == EGL_NO_DISPLAY) return;
    // A context that is still current would only be marked for deletion, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
    eglReleaseThread();
    display = EGL_NO_DISPLAY;
    context = EGL_NO_CONTEXT;
}

EGLSurface EglContext::createSurface(wl_egl_window* window) {
    EGLSurface surface = wlcalls().createWindowSurface(
        display, config, reinterpret_cast<EGLNativeWindowType>(window), nullptr);
    if (surface == EGL_NO_SURFACE) return surface;
    // The swap interval applies to the surface bound to the current context, hence makeCurrent
    // first. On success the new surface stays current.
    if (!makeCurrent(surface) || !wlcalls().swapInterval(display, 0)) {
        destroySurface(surface);
        return EGL_NO_SURFACE;
    }
    return surface;
}

void EglContext::destroySurface(EGLSurface surface) {
    // EGL puts off destroying a surface while it is current. The context stays current without
    // one, so GL objects remain reachable.
    if (eglGetCurrentSurface(EGL_DRAW) == surface) makeCurrentWithoutSurface();
    eglDestroySurface(display, surface);
}

bool EglContext::makeCurrent(EGLSurface surface) {
    return wlcalls().makeCurrent(display, surface, surface, context) == EGL_TRUE;
}

bool EglContext::makeCurrentWithoutSurface() {
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
}

bool EglContext::swap(EGLSurface surface) {
    return eglSwapBuffers(display, surface) == EGL_TRUE;
}
