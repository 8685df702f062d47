/*
 * Runs the program on an X display from connecting to closing. runX11Host installs the error
 * handlers, makes or adopts a window, makes a GLX context current on it, sets up the scene and
 * hands an XConnection to the frame loop, which drains events, draws and sleeps through it. A
 * window that vanishes is learnt of through X errors: onXError sets windowGone, and the loop's
 * calls report it. The order of set-up matters, as the font lists and the other GL work need the
 * current context.
 */
#include "x11/x11_host.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "core/frame_timer.h"
#include "core/host_services.h"
#include "render/scene.h"
#include "x11/fps_counter.h"
#include "x11/frame_loop.h"
#include "x11/frame_pacing.h"
#include "x11/opaque_alpha.h"
#include "x11/text_overlay.h"
#include "x11/view_keys.h"
#include "x11/x11_services.h"
#include "x11/x_events.h"

namespace {

constexpr int ownWidth = 1280;
constexpr int ownHeight = 720;

// The server assigns GLX its error codes from this base on; glXQueryExtension fills it in before
// the first GLX request that may fail.
int glxErrorBase = 0;
// Set by the error handler when our window is gone.
bool windowGone = false;
// While closing, errors about a window already gone are expected.
bool closing = false;

// Xlib calls this when it reads the error, which can be well after the request that caused it.
// Returning lets the program go on, so a lost window only sets the flag and the loop ends in its
// own time; any other error outside closing ends the process with 1.
int onXError(Display* display, XErrorEvent* error) {
    if (closing) return 0;
    if (classifyError(*error, glxErrorBase) == XAction::stop) {
        windowGone = true;
        return 0;
    }
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "orbivane: X error: %s (request %d.%d)\n", text, error->request_code,
                 error->minor_code);
    // Unlike exit, this runs no exit handlers or static destructors, which could call into Xlib
    // again while it is still handling the error.
    _exit(1);
}

// Xlib cannot go on after a lost connection and would end the process itself if this returned.
[[noreturn]] int onIOError(Display*) {
    std::fprintf(stderr, "orbivane: lost the connection to the X server\n");
    _exit(1);
}

// `what` is a printf format with room for one unsigned long; without a conversion in it, `id` is
// ignored. The result 1 serves as the exit status in runX11Host, while the bool functions compare
// it with 0 to get false.
int refuse(const char* what, unsigned long id = 0) {
    std::fprintf(stderr, "orbivane: ");
    std::fprintf(stderr, what, id);
    std::fprintf(stderr, "\n");
    return 1;
}

// The daemon stops a hack with SIGTERM only: it must act at once, whatever
// the parent left blocked or ignored.
void defaultTermination() {
    // An ignored signal and a blocked one both survive exec, so each is undone. The action is set
    // first: a SIGTERM already pending then ends the process as soon as it is unblocked.
    signal(SIGTERM, SIG_DFL);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &term, nullptr);
}

// `own` decides whether closing destroys the window. `visual` is Xlib's allocation and is freed
// for an adopted window as well.
struct Surface {
    DrawnWindow drawn{None, 0, 0, None, None};
    bool own = false;
    XVisualInfo* visual = nullptr;
};

// The visual -visual names, when GL can draw RGBA on it.
XVisualInfo* namedVisual(Display* display, int screen, unsigned long id) {
    XVisualInfo wanted{};
    wanted.visualid = id;
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
    int gl = 0;
    int rgba = 0;
    if (found != nullptr) {
        glXGetConfig(display, found, GLX_USE_GL, &gl);
        glXGetConfig(display, found, GLX_RGBA, &rgba);
        if (gl != 0 && rgba != 0) return found;
        XFree(found);
    }
    return nullptr;
}

// Our own window: a double-buffered RGBA visual (or the one -visual names),
// the window manager's close request, our pid, and the keys.
bool makeOwnWindow(Display* display, unsigned long visualId, Surface& surface) {
    const int screen = DefaultScreen(display);
    if (visualId != 0) {
        surface.visual = namedVisual(display, screen, visualId);
        if (surface.visual == nullptr)
            return refuse("visual 0x%lx cannot draw RGBA OpenGL", visualId) == 0;
    } else {
        int wanted[] = {
            GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1, None};
        surface.visual = glXChooseVisual(display, screen, wanted);
    }
    if (surface.visual == nullptr) return refuse("no double-buffered RGBA visual for OpenGL") == 0;

    const Window root = RootWindow(display, screen);
    // The smaller of the two in each direction: a 1024x768 screen gets a window of 1024x720.
    const int width = std::min(ownWidth, DisplayWidth(display, screen));
    const int height = std::min(ownHeight, DisplayHeight(display, screen));
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display, root, surface.visual->visual, AllocNone);
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    // Structure events bring the resizes that drainEvents follows, key events what it passes to
    // applyKey.
    attributes.event_mask = KeyPressMask | KeyReleaseMask | StructureNotifyMask;
    const Window window = XCreateWindow(
        display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
        surface.visual->depth, InputOutput, surface.visual->visual,
        CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);

    XStoreName(display, window, "Orbivane");
    XClassHint classHint{const_cast<char*>("orbivane"), const_cast<char*>("Orbivane")};
    XSetClassHint(display, window, &classHint);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    // _NET_WM_PID names a process on the machine WM_CLIENT_MACHINE names.
    char host[256] = {};
    // One byte less than the buffer, so the last stays zero and the name is terminated even if it
    // was cut short.
    if (gethostname(host, sizeof host - 1) == 0) {
        char* hostList[] = {host};
        XTextProperty machine;
        if (XStringListToTextProperty(hostList, 1, &machine) != 0) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
    // Xlib reads format 32 data as an array of long, also where long has 64 bits, so a pid_t may
    // not be passed directly.
    const long pid = static_cast<long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    // Held keys: autorepeat would otherwise release and press them again.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    XMapWindow(display, window);

    surface.own = true;
    surface.drawn = DrawnWindow{window, width, height, protocols, deleteWindow};
    return true;
}

// A window someone else made (or the root): its own visual and size, and only
// the structure events, which any number of clients may select.
bool adoptWindow(Display* display, Window window, Surface& surface) {
    XWindowAttributes attributes;
    // A bad id makes the call return 0, after onXError has seen the error.
    if (XGetWindowAttributes(display, window, &attributes) == 0 || windowGone)
        return refuse("no window 0x%lx", window) == 0;
    XSelectInput(display, window, StructureNotifyMask);

    const unsigned long visualId = XVisualIDFromVisual(attributes.visual);
    surface.visual = namedVisual(display, XScreenNumberOfScreen(attributes.screen), visualId);
    if (surface.visual == nullptr)
        return refuse("the window's visual 0x%lx cannot draw RGBA OpenGL", visualId) == 0;

    surface.drawn = DrawnWindow{window, attributes.width, attributes.height, None, None};
    return true;
}

// -fps: the frame rate over each frame, in the X server's "fixed" font.
struct FpsShown {
    // Kept at file level because drawFps is handed to presentOn as a plain function and has no
    // argument to get it by.
    FpsCounter counter;
    unsigned listBase = 0;
    int baseline = 0;
    const DrawnWindow* drawn = nullptr;
};
FpsShown fpsShown;

void drawFps() {
    // The frame is counted before the text is asked for, so the text can take it in.
    fpsShown.counter.frameAt(hostMilliseconds());
    drawOverlayText(fpsShown.listBase, fpsShown.counter.text(), fpsShown.drawn->width,
                    fpsShown.drawn->height, fpsShown.baseline);
}

// False when the server has no such font: then there is no frame rate to show.
bool loadFpsFont(Display* display, const DrawnWindow& drawn) {
    // Needs the context current, since it makes display lists. On failure nothing is left
    // allocated and fpsShown is unchanged.
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    if (font == nullptr) return false;
    constexpr int first = ' ';
    // The printable ASCII characters, codes 32 to 126: 95 lists.
    constexpr int count = '~' - ' ' + 1;
    const GLuint lists = glGenLists(count);
    if (lists == 0) {
        XFreeFont(display, font);
        return false;
    }
    glXUseXFont(font->fid, first, count, static_cast<int>(lists));
    // Mesa leaves the empty bitmap of a blank glyph out of the list, so the
    // space would not advance; a blank bitmap of one pixel does.
    static const GLubyte blank[4] = {};
    // Compiling into the same number replaces the list glXUseXFont made for the space.
    glNewList(lists + (' ' - first), GL_COMPILE);
    glBitmap(1, 1, 0.0f, 0.0f, static_cast<float>(XTextWidth(font, " ", 1)), 0.0f, blank);
    glEndList();
    // Shifted so that base plus character code gives the glyph's list. With lists = 1, 'A' (65) is
    // 1 - 32 + 65 = 34; the base wraps below zero as an unsigned number and the addition wraps it
    // back.
    fpsShown.listBase = lists - first;
    fpsShown.baseline = font->descent + 6;
    // A pointer, not a copy: the size is read afresh for each frame and so follows a resize. The
    // DrawnWindow must outlive the drawing.
    fpsShown.drawn = &drawn;
    XFreeFont(display, font);
    return true;
}

// The loop's view of the X connection (see x11/frame_loop.h).
class XConnection {
  public:
    XConnection(Display* to, Surface& drawnOn, bool opaqueAlpha)
        : display(to),
          surface(drawnOn),
          keepAlpha(opaqueAlpha),
          connection{ConnectionNumber(to), POLLIN, 0} {}

    // A request to stop does not break off the loop: the events still queued are handled first.
    // Returns false once the loop should end.
    bool drainEvents() {
        bool stop = false;
        // XPending sends what is buffered and reads what has arrived without blocking, so
        // XNextEvent has an event to return at once.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            switch (classifyEvent(event, surface.drawn)) {
                case XAction::resize:
                    followResize(surface.drawn, event.xconfigure);
                    break;
                case XAction::key:
                    // Index 0 gives the keysym without modifiers, so a release matches its press
                    // even if Shift changed in between; otherwise a held flag could stay set.
                    if (applyKey(XLookupKeysym(&event.xkey, 0), event.type == KeyPress) ==
                        KeyOutcome::quit)
                        stop = true;
                    break;
                case XAction::stop:
                    stop = true;
                    break;
                case XAction::ignore:
                case XAction::fatal:
                    break;
            }
        }
        // windowGone is read after the loop because reading events also delivers errors to
        // onXError.
        return !stop && !windowGone;
    }

    void drawFrame(float elapsedMs) {
        updateScene(elapsedMs);
        if (keepAlpha) opaqueAlphaBeforeFrame();
        renderFrame();
        // Errors of this frame (a window gone) arrive before we sleep.
        XSync(display, False);
    }

    bool stopped() const { return windowGone; }
    // Events Xlib has already read, during XSync for instance, no longer make the socket readable:
    // poll alone would sleep on with them waiting.
    int queuedEvents() const { return XQLength(display); }

    void waitForEvents(int ms) {
        connection.revents = 0;
        // Wakes when the connection has something to read or after `ms`; a negative time waits
        // without limit. The result is not needed, as drainEvents finds out what came.
        poll(&connection, 1, ms);
    }

  private:
    Display* display;
    Surface& surface;
    bool keepAlpha;
    pollfd connection;
};

}  // namespace

int runX11Host(const HostOptions& options) {
    // Before the connection is opened, so SIGTERM also works while the server keeps us waiting.
    defaultTermination();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return refuse("cannot open the X display");
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onIOError);
    int glxEventBase = 0;
    if (!glXQueryExtension(display, &glxErrorBase, &glxEventBase))
        return refuse("the X server has no GLX");

    Surface surface;
    bool made = false;
    switch (options.window) {
        case WindowChoice::own:
            made = makeOwnWindow(display, options.visualId, surface);
            break;
        case WindowChoice::root:
            // Also resized, by RandR.
            made = adoptWindow(display, DefaultRootWindow(display), surface);
            break;
        case WindowChoice::foreign:
            made = adoptWindow(display, options.foreignWindow, surface);
            break;
    }
    if (!made) return 1;

    const Window window = surface.drawn.window;
    // Direct rendering is asked for first; only if that gives no context is an indirect one tried.
    GLXContext context = glXCreateContext(display, surface.visual, nullptr, True);
    if (context == nullptr) context = glXCreateContext(display, surface.visual, nullptr, False);
    if (context == nullptr) return refuse("cannot create an OpenGL context");
    if (!glXMakeCurrent(display, window, context))
        return refuse("cannot draw in window 0x%lx", window);
    int alphaBits = 0;
    // The alpha steps are taken only when the visual has alpha bits; with 0 both the set-up and
    // the work before each frame are skipped.
    glXGetConfig(display, surface.visual, GLX_ALPHA_SIZE, &alphaBits);
    const bool keepAlpha = alphaBits > 0;

    const bool showFps = options.fps && loadFpsFont(display, surface.drawn);
    // Without the font the overlay is left out and the program still runs.
    presentOn(display, window, showFps ? drawFps : nullptr);
    initScene(surface.drawn.width, surface.drawn.height);
    if (keepAlpha) opaqueAlphaSetUp();

    XConnection connection(display, surface, keepAlpha);
    runFrameLoop(connection, theTimer, frameIntervalMs(options.delayMicroseconds));

    // Set before any teardown: an error from here on is dropped by onXError rather than ending the
    // process with 1.
    closing = true;
    // A context that is still current would not be freed by glXDestroyContext until released.
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    if (surface.own && !windowGone) XDestroyWindow(display, window);
    XFree(surface.visual);
    // Closing syncs with the server first, so late errors still arrive while `closing` is set.
    XCloseDisplay(display);
    return 0;
}
