/*
 * Gets the window and the GLX visual that drawing needs, either by making a window or by taking
 * over one that exists, and gives them back at the end. openSurface picks the path from the
 * options, and both paths fill the same Surface. An adopted window dictates its visual, while for
 * our own the visual is chosen first and the window made to fit it. closeSurface relies on the own
 * flag to tell which windows it may destroy.
 */
#include "x11/window.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>

#include "x11/errors.h"
#include "x11/xcalls.h"

namespace {

constexpr int ownWidth = 1280;
constexpr int ownHeight = 720;

// The visual -visual names, when GL can draw RGBA on it.
XVisualInfo* namedVisual(Display* display, int screen, unsigned long id) {
    XVisualInfo wanted{};
    wanted.visualid = id;
    wanted.screen = screen;
    int count = 0;
    // Xlib allocates the result. On success it passes to the surface, and closeSurface frees it; a
    // visual that GL cannot use is freed here.
    XVisualInfo* found =
        xcalls().getVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
    // Starting at 0 makes a query that fails without writing its answer count as a no.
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
        // The first two are flags without a value; each size is followed by its minimum in bits,
        // and None ends the list.
        int wanted[] = {
            GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1, None};
        surface.visual = xcalls().chooseVisual(display, screen, wanted);
    }
    if (surface.visual == nullptr) return refuse("no double-buffered RGBA visual for OpenGL") == 0;

    const Window root = RootWindow(display, screen);
    // On a 1024x600 screen the window becomes 1024x600.
    const int width = std::min(ownWidth, DisplayWidth(display, screen));
    const int height = std::min(ownHeight, DisplayHeight(display, screen));
    XSetWindowAttributes attributes{};
    // A window whose visual differs from its parent's needs a colormap made for that visual; the
    // inherited one would fail with BadMatch.
    attributes.colormap = XCreateColormap(display, root, surface.visual->visual, AllocNone);
    attributes.background_pixel = 0;
    // Set for the same reason: the default border is copied from the parent, which fails when the
    // depths differ.
    attributes.border_pixel = 0;
    // Selected at creation, so the first MapNotify and VisibilityNotify cannot be missed.
    attributes.event_mask = KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask |
                            VisibilityChangeMask;
    const Window window = xcalls().createWindow(
        display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
        surface.visual->depth, InputOutput, surface.visual->visual,
        CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    watchWindow(window);

    XStoreName(display, window, "Orbivane");
    XClassHint classHint{const_cast<char*>("orbivane"), const_cast<char*>("Orbivane")};
    XSetClassHint(display, window, &classHint);
    // With this protocol set, a close request arrives as a ClientMessage of type WM_PROTOCOLS that
    // carries WM_DELETE_WINDOW. Both atoms are kept in surface.drawn for recognising it.
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    // _NET_WM_PID names a process on the machine WM_CLIENT_MACHINE names.
    char host[256] = {};
    // One byte less than the zeroed buffer, so a name cut to fit still ends in 0.
    if (gethostname(host, sizeof host - 1) == 0) {
        char* hostList[] = {host};
        XTextProperty machine;
        if (XStringListToTextProperty(hostList, 1, &machine) != 0) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
    // Xlib reads format 32 data as an array of long, even where long has 64 bits, so the address
    // of a plain pid_t would not do.
    const long pid = static_cast<long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    // Held keys: autorepeat would otherwise release and press them again.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    // Mapped last, so the window manager finds the name, class and protocols in place when it
    // takes the window on.
    XMapWindow(display, window);

    surface.own = true;
    surface.drawn = DrawnWindow{window, width, height, protocols, deleteWindow};
    return true;
}

// A window someone else made (or the root): its own visual and size, and only
// the structure and visibility events (on the root its children's too), which
// any number of clients may select.
bool adoptWindow(Display* display, Window window, bool root, Surface& surface) {
    // Comes before the first request on the window, since windowGone() is asked right after that
    // request.
    watchWindow(window);
    XWindowAttributes attributes;
    if (xcalls().getWindowAttributes(display, window, &attributes) == 0 || windowGone())
        return refuse("no window 0x%lx", window) == 0;
    XSelectInput(display, window,
                 StructureNotifyMask | VisibilityChangeMask | (root ? SubstructureNotifyMask : 0));

    // A window's visual is fixed when it is made, so GL has to take this one. It is looked up on
    // the window's own screen, which need not be the default.
    const unsigned long visualId = XVisualIDFromVisual(attributes.visual);
    surface.visual = namedVisual(display, XScreenNumberOfScreen(attributes.screen), visualId);
    if (surface.visual == nullptr)
        return refuse("the window's visual 0x%lx cannot draw RGBA OpenGL", visualId) == 0;

    // No atoms: close requests for this window are its maker's to answer.
    surface.drawn = DrawnWindow{window, attributes.width, attributes.height, None, None};
    surface.mapState = attributes.map_state;
    surface.root = root;
    return true;
}

}  // namespace

// options.visualId counts for our own window alone.
bool openSurface(Display* display, const HostOptions& options, Surface& surface) {
    switch (options.window) {
        case WindowChoice::own:
            return makeOwnWindow(display, options.visualId, surface);
        case WindowChoice::root:
            // Also resized, by RandR.
            return adoptWindow(display, DefaultRootWindow(display), true, surface);
        case WindowChoice::foreign:
            return adoptWindow(display, options.foreignWindow, false, surface);
    }
    // Reached only by a value outside the enum.
    return false;
}

void closeSurface(Display* display, Surface& surface) {
    // An adopted window is left alone, and one already destroyed would only draw a BadWindow
    // error.
    if (surface.own && !windowGone()) XDestroyWindow(display, surface.drawn.window);
    // Null when openSurface failed, as no step after finding the visual can refuse.
    if (surface.visual != nullptr) XFree(surface.visual);
    surface.visual = nullptr;
}
