/*
 * Takes the program from its command line to a running scene and back to an exit code.
 * runFromCommandLine answers or refuses the options, edits the screensaver list, or goes on to
 * runX11Host, which installs the handlers and opens the display. runOnDisplay then builds the
 * surface, the GL context and the scene in that order and stays in the loop until the run ends.
 * Held owns what was acquired on the way, so an early return needs no cleanup of its own.
 */
#include "x11/host.h"

#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/argument_text.h"
#include "host/ending_signals.h"
#include "host/frame_pacing.h"
#include "host/startup_bound.h"
#include "render/scene.h"
#include "x11/errors.h"
#include "x11/loop.h"
#include "x11/visual_alpha.h"
#include "x11/window.h"
#include "x11/xcalls.h"
#include "x11/xscreensaver_file.h"

namespace {

// What a run holds on the display. All of it goes when the run ends, a
// refused one too: the display is closed and the visual freed.
struct Held {
    Display* display = nullptr;
    Surface surface;
    GLXContext context = nullptr;

    Held() = default;
    // A copy would close the same display a second time.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (display == nullptr) return;
        // Comes first: our window may be gone already, and an error about it during the calls
        // below must not end the process before the exit code is returned.
        errorsWhileClosing();
        if (context != nullptr) {
            glXMakeCurrent(display, None, nullptr);
            glXDestroyContext(display, context);
        }
        closeSurface(display, surface);
        // Has to precede XCloseDisplay: the fault handler reads the connection's descriptor out of
        // this Display, which closing frees.
        watchConnection(nullptr);
        XCloseDisplay(display);
    }
};

int runOnDisplay(Held& held, const HostOptions& options) {
    Display* display = held.display;
    int glxErrorBase = 0;
    int glxEventBase = 0;
    if (!xcalls().queryGlx(display, &glxErrorBase, &glxEventBase))
        return refuse("the X server has no GLX");
    setGlxErrorBase(glxErrorBase);

    Surface& surface = held.surface;
    if (!openSurface(display, options, surface)) return 1;

    const Window window = surface.drawn.window;
    // A direct context is tried first, then one that renders through the X server.
    held.context = xcalls().createContext(display, surface.visual, nullptr, True);
    if (held.context == nullptr)
        held.context = xcalls().createContext(display, surface.visual, nullptr, False);
    if (held.context == nullptr) return refuse("cannot create an OpenGL context");
    if (!xcalls().makeCurrent(display, window, held.context))
        return refuse("cannot draw in window 0x%lx", window);
    // Alpha to keep at 1 where GL keeps it and the window's pixels show it:
    // on the root of a depth-24 screen masking it would cost every frame for
    // nothing.
    int alphaBits = 0;
    glXGetConfig(display, surface.visual, GLX_ALPHA_SIZE, &alphaBits);
    const bool keepAlpha = alphaBits > 0 && visualHoldsAlpha(*surface.visual);

    initScene(surface.drawn.width, surface.drawn.height);
    sceneKeepAlphaOpaque(keepAlpha);

    // The delay becomes milliseconds here: the default 22200 gives 22.2. The loop returns when the
    // window went, was closed or a key quit, which is why 0 follows.
    runX11Loop(display, surface, options.fps, frameIntervalMs(options.delayMicroseconds));
    return 0;
}

}  // namespace

int runX11Host(const HostOptions& options) {
    endOnSignals();
    // Started before the connection is opened, so that a server slow to answer counts against the
    // bound too; the loop lifts it once the first frame is synced.
    startStartupBound("orbivane: no picture within 8 s of the start: giving up\n");
    watchErrors();
    Held held;
    // A null name makes Xlib use $DISPLAY. XDisplayName below resolves it the same way, so the
    // message shows the name that was tried.
    const char* name = options.display.empty() ? nullptr : options.display.c_str();
    held.display = xcalls().openDisplay(name);
    if (held.display == nullptr) {
        // Not through refuse: the name is no format.
        std::fprintf(stderr, "orbivane: cannot open the X display %s\n",
                     shownArgument(XDisplayName(name)).c_str());
        return 1;
    }
    watchConnection(held.display);
    return runOnDisplay(held, options);
}

int runFromCommandLine(int argc, char** argv) {
    const ParsedOptions parsed = parseHostOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
    const int answered =
        answerCommandLine("orbivane", parsed.ok, parsed.error, parsed.options, hostUsage, hostHelp);
    // A negative answer means the command line asked for a run; anything else is already the exit
    // code.
    if (answered >= 0) return answered;
    if (parsed.options.addToXscreensaver) {
        const std::string userFile = userListPath();
        if (userFile.empty()) {
            std::fprintf(stderr, "orbivane: no home folder to find ~/.xscreensaver in\n");
            return 1;
        }
        const ListCommandResult result = addToXscreensaver(userFile, systemListPath());
        std::fputs(result.message.c_str(), result.exitCode == 0 ? stdout : stderr);
        return result.exitCode;
    }
    return runX11Host(parsed.options);
}
