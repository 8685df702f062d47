// Plays the XScreenSaver daemon for the end-to-end tests of the X11 host: it
// makes the window the module draws in, starts the module's command line as
// the daemon does (sh -c "exec LINE", $XSCREENSAVER_WINDOW set), and then
// takes commands, one a line, on standard input, answering each with one line:
//
//   shot FILE        the window's contents as a binary PPM      -> "ok"
//   alpha            the least alpha byte of a depth-32 window   -> "alpha N"
//   resize W H       resizes the window                          -> "ok"
//   destroy          destroys the window                         -> "ok"
//   term             sends SIGTERM to the module                 -> "ok"
//   close            asks the window to close, as a window manager does
//                    (WM_DELETE_WINDOW)                          -> "ok"
//   wait SECONDS     waits for the module to end: "exit CODE MS" or
//                    "signal N MS" (MS since the last destroy or term), or
//                    "running"
//   own SECONDS      for a module that makes its own window: finds that
//                    window by _NET_WM_PID, and takes it as the window
//                    -> "window 0x..." or "none"
//   cover, uncover   maps a window of ours over the whole screen, unmaps it
//                                                                -> "ok"
//   unmap, map       unmaps the window, maps it again            -> "ok"
//   churn N          makes N small windows on the root and destroys them,
//                    most before anyone could ask about them, as menus,
//                    tooltips and xrestop do                     -> "ok"
//
// Usage: orbivane-daemon-harness [--argb] [--size WxH] [--own] -- LINE
//   "{window}" in LINE stands for the window's id. --argb: a depth-32 visual
//   with alpha, else the screen's default depth with a double-buffered GL
//   visual. --own: make no window (the module makes its own).
//        orbivane-daemon-harness [--argb] --gl-visual
//   prints the id of a double-buffered GL visual, as xscreensaver-gl-visual does.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

Display* display = nullptr;
Window window = None;
// The window `cover` maps over the screen.
Window cover = None;
pid_t module = 0;
std::chrono::steady_clock::time_point lastAction = std::chrono::steady_clock::now();

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "orbivane-daemon-harness: %s\n", why.c_str());
    std::exit(2);
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

bool glConfig(XVisualInfo& info, int attribute) {
    int value = 0;
    return glXGetConfig(display, &info, attribute, &value) == 0 && value != 0;
}

int glValue(XVisualInfo& info, int attribute) {
    int value = 0;
    glXGetConfig(display, &info, attribute, &value);
    return value;
}

// A double-buffered RGBA GL visual of the screen: depth 32 with alpha bits,
// or the default depth.
XVisualInfo pickVisual(bool argb) {
    XVisualInfo wanted{};
    wanted.screen = DefaultScreen(display);
    wanted.c_class = TrueColor;
    wanted.depth = argb ? 32 : DefaultDepth(display, wanted.screen);
    int count = 0;
    XVisualInfo* list = XGetVisualInfo(
        display, VisualScreenMask | VisualClassMask | VisualDepthMask, &wanted, &count);
    for (int i = 0; i < count; ++i) {
        XVisualInfo& v = list[i];
        if (!glConfig(v, GLX_USE_GL) || !glConfig(v, GLX_RGBA) || !glConfig(v, GLX_DOUBLEBUFFER))
            continue;
        if ((glValue(v, GLX_ALPHA_SIZE) > 0) != argb) continue;
        XVisualInfo chosen = v;
        XFree(list);
        return chosen;
    }
    die(argb ? "no depth-32 GL visual with alpha" : "no double-buffered GL visual");
}

Window makeWindow(const XVisualInfo& visual, int width, int height) {
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display, root, visual.visual, AllocNone);
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    const Window made =
        XCreateWindow(display, root, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, visual.depth, InputOutput, visual.visual,
                      CWColormap | CWBackPixel | CWBorderPixel, &attributes);
    XMapWindow(display, made);
    XSync(display, False);
    return made;
}

std::string hex(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

void start(std::string line) {
    const std::string mark = "{window}";
    for (auto at = line.find(mark); at != std::string::npos; at = line.find(mark))
        line.replace(at, mark.size(), hex(window));
    if (window != None) setenv("XSCREENSAVER_WINDOW", hex(window).c_str(), 1);
    const std::string command = "exec " + line;
    module = fork();
    if (module < 0) die("cannot fork");
    if (module == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

XImage* grab() {
    XWindowAttributes attributes;
    if (window == None || XGetWindowAttributes(display, window, &attributes) == 0) return nullptr;
    return XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                     static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
}

// The byte of a pixel that a channel mask selects.
unsigned channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1ul) == 0) ++shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) & 0xFFul);
}

std::string shot(const std::string& file) {
    XImage* image = grab();
    if (image == nullptr) return "error no image";
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        XDestroyImage(image);
        return "error cannot write " + file;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
    std::vector<unsigned char> row(static_cast<std::size_t>(image->width) * 3);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            unsigned char* rgb = &row[static_cast<std::size_t>(x) * 3];
            rgb[0] = static_cast<unsigned char>(channel(pixel, image->red_mask));
            rgb[1] = static_cast<unsigned char>(channel(pixel, image->green_mask));
            rgb[2] = static_cast<unsigned char>(channel(pixel, image->blue_mask));
        }
        std::fwrite(row.data(), 1, row.size(), out);
    }
    std::fclose(out);
    XDestroyImage(image);
    return "ok";
}

std::string leastAlpha() {
    XImage* image = grab();
    if (image == nullptr) return "error no image";
    if (image->depth != 32) {
        XDestroyImage(image);
        return "error depth " + std::to_string(image->depth);
    }
    const unsigned long alphaMask =
        0xFFFFFFFFul & ~(image->red_mask | image->green_mask | image->blue_mask);
    unsigned least = 255;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned a = channel(XGetPixel(image, x, y), alphaMask);
            if (a < least) least = a;
        }
    XDestroyImage(image);
    return "alpha " + std::to_string(least);
}

std::string waitFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(module, &status, WNOHANG);
        if (done == module) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - lastAction)
                                .count();
            if (WIFSIGNALED(status))
                return "signal " + std::to_string(WTERMSIG(status)) + " " + std::to_string(ms);
            return "exit " + std::to_string(WEXITSTATUS(status)) + " " + std::to_string(ms);
        }
        if (std::chrono::steady_clock::now() >= until) return "running";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A mapped top-level window whose _NET_WM_PID is the module's.
Window findOwn(double seconds) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        Window found = None;
        for (unsigned i = 0; i < count && found == None; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                   &format, &items, &after, &data) == Success &&
                data != nullptr) {
                if (items == 1 && *reinterpret_cast<long*>(data) == module) found = children[i];
                XFree(data);
            }
        }
        if (children != nullptr) XFree(children);
        // Shots need it on the screen.
        XWindowAttributes attributes;
        if (found != None && XGetWindowAttributes(display, found, &attributes) != 0 &&
            attributes.map_state == IsViewable)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return None;
}

// Four ways a short-lived window goes: at once; mapped, at once; mapped,
// moved and raised across a round trip (so the others may have asked about
// it), then destroyed; reparented into the one before it, then destroyed.
void churn(int count) {
    const int screen = DefaultScreen(display);
    const Window root = DefaultRootWindow(display);
    Window previous = None;
    for (int i = 0; i < count; ++i) {
        const Window made = XCreateSimpleWindow(display, root, (i * 37) % 600, (i * 23) % 400, 16,
                                                16, 0, 0, WhitePixel(display, screen));
        switch (i % 4) {
            case 0:
                break;
            case 1:
                XMapWindow(display, made);
                break;
            case 2:
                XMapWindow(display, made);
                XSync(display, False);
                XMoveResizeWindow(display, made, 8, 8, 24, 24);
                XRaiseWindow(display, made);
                break;
            case 3:
                if (previous != None) XReparentWindow(display, made, previous, 0, 0);
                break;
        }
        if (i % 4 != 2) {
            XDestroyWindow(display, made);
        } else {
            previous = made;
        }
        if (i % 4 == 3 && previous != None) {
            XDestroyWindow(display, previous);
            previous = None;
        }
        XFlush(display);
        // Spread over about a second of the other clients' frames, not one burst.
        if (i % 8 == 7) {
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    XSync(display, False);
}

std::string run(const std::string& commandLine) {
    std::istringstream in(commandLine);
    std::string command;
    in >> command;
    if (command == "shot") {
        std::string file;
        in >> file;
        return shot(file);
    }
    if (command == "alpha") return leastAlpha();
    if (command == "resize") {
        unsigned width = 0;
        unsigned height = 0;
        in >> width >> height;
        XResizeWindow(display, window, width, height);
        XSync(display, False);
        return "ok";
    }
    if (command == "destroy") {
        XDestroyWindow(display, window);
        XSync(display, False);
        lastAction = std::chrono::steady_clock::now();
        window = None;
        return "ok";
    }
    if (command == "term") {
        kill(module, SIGTERM);
        lastAction = std::chrono::steady_clock::now();
        return "ok";
    }
    if (command == "close") {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &close);
        XSync(display, False);
        lastAction = std::chrono::steady_clock::now();
        return "ok";
    }
    double seconds = 0.0;
    if (command == "wait") {
        in >> seconds;
        return waitFor(seconds);
    }
    if (command == "cover" || command == "uncover" || command == "map" || command == "unmap") {
        const bool covering = command == "cover" || command == "uncover";
        if (covering && cover == None) {
            const int screen = DefaultScreen(display);
            cover = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                        static_cast<unsigned>(DisplayWidth(display, screen)),
                                        static_cast<unsigned>(DisplayHeight(display, screen)), 0, 0,
                                        BlackPixel(display, screen));
        }
        if (command == "cover") {
            XMapRaised(display, cover);
        } else if (command == "map") {
            XMapWindow(display, window);
        } else {
            XUnmapWindow(display, covering ? cover : window);
        }
        XSync(display, False);
        return "ok";
    }
    if (command == "churn") {
        int count = 0;
        in >> count;
        churn(count);
        return "ok";
    }
    if (command == "own") {
        in >> seconds;
        window = findOwn(seconds);
        return window == None ? "none" : "window " + hex(window);
    }
    return "error unknown command " + command;
}

}  // namespace

int main(int argc, char** argv) {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) die("cannot open the display");
    // The module's window may go at any moment; our requests on it just fail.
    XSetErrorHandler(ignoreErrors);

    bool argb = false;
    bool own = false;
    int width = 640;
    int height = 480;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--gl-visual") == 0) {
            std::printf("0x%lx\n", pickVisual(argb).visualid);
            return 0;
        }
        if (std::strcmp(argv[i], "--argb") == 0) {
            argb = true;
        } else if (std::strcmp(argv[i], "--own") == 0) {
            own = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {
        } else {
            die(std::string("bad argument ") + argv[i]);
        }
    }
    if (i + 1 >= argc) die("no command line after --");

    if (!own) {
        const XVisualInfo visual = pickVisual(argb);
        window = makeWindow(visual, width, height);
        std::printf("window %s visual 0x%lx depth %d\n", hex(window).c_str(), visual.visualid,
                    visual.depth);
    } else {
        unsetenv("XSCREENSAVER_WINDOW");
        std::printf("window none\n");
    }
    start(argv[i + 1]);
    std::printf("pid %d\n", static_cast<int>(module));
    std::fflush(stdout);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::printf("%s\n", run(line).c_str());
        std::fflush(stdout);
    }
    // Input closed: the module goes with us.
    if (waitpid(module, nullptr, WNOHANG) == 0) {
        kill(module, SIGKILL);
        waitpid(module, nullptr, 0);
    }
    XCloseDisplay(display);
    return 0;
}
