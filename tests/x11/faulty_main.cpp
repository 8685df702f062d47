// orbivane with one of the host's X or GLX calls (x11/xcalls.h) failed, for
// tests/x11/host-faults.sh. ORBIVANE_X11_FAULT=NAME:N fails the N-th call of
// NAME, NAME:N+ that one and every later one, NAME:N:hang makes it never
// return. Each fails as the system would: a null or false answer, the
// server's own error for a window it cannot make, a connection lost under an
// event read. NAME:N:lost loses the connection under a GLX call, which then
// faults as GLX's own set-up does on the reply that never came.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/host/call_fault.h"
#include "x11/host.h"
#include "x11/xcalls.h"

namespace {

CallFault fault;
XCalls real;

bool failing(const char* name) {
    return failing(fault, name);
}

void loseConnection(Display* display) {
    shutdown(ConnectionNumber(display), SHUT_RDWR);
}

// As failing(name), but a call with the connection lost under it faults; as
// a faulting read would, the fault comes again while a handler returns.
bool failing(const char* name, Display* display) {
    if (!failing(name)) return false;
    if (!fault.lost) return true;
    loseConnection(display);
    for (;;) raise(SIGSEGV);
}

void armFault() {
    real = xcalls();
    XCalls& calls = xcalls();
    calls.openDisplay = [](const char* name) -> Display* {
        return failing("openDisplay") ? nullptr : real.openDisplay(name);
    };
    calls.queryGlx = [](Display* d, int* errorBase, int* eventBase) -> Bool {
        return failing("queryGlx", d) ? False : real.queryGlx(d, errorBase, eventBase);
    };
    calls.chooseVisual = [](Display* d, int screen, int* attributes) -> XVisualInfo* {
        return failing("chooseVisual") ? nullptr : real.chooseVisual(d, screen, attributes);
    };
    calls.getVisualInfo = [](Display* d, long mask, XVisualInfo* wanted,
                             int* count) -> XVisualInfo* {
        if (!failing("getVisualInfo")) return real.getVisualInfo(d, mask, wanted, count);
        *count = 0;
        return nullptr;
    };
    calls.getWindowAttributes = [](Display* d, Window w, XWindowAttributes* a) -> Status {
        return failing("getWindowAttributes") ? 0 : real.getWindowAttributes(d, w, a);
    };
    calls.createWindow = [](Display* d, Window parent, int x, int y, unsigned width,
                            unsigned height, unsigned border, int depth, unsigned windowClass,
                            Visual* visual, unsigned long mask,
                            XSetWindowAttributes* attributes) -> Window {
        // A size of 0: the server refuses the window with BadValue.
        if (failing("createWindow")) width = 0;
        return real.createWindow(d, parent, x, y, width, height, border, depth, windowClass, visual,
                                 mask, attributes);
    };
    calls.createContext = [](Display* d, XVisualInfo* v, GLXContext share,
                             Bool direct) -> GLXContext {
        return failing("createContext", d) ? nullptr : real.createContext(d, v, share, direct);
    };
    calls.makeCurrent = [](Display* d, GLXDrawable drawable, GLXContext context) -> Bool {
        return failing("makeCurrent", d) ? False : real.makeCurrent(d, drawable, context);
    };
    calls.pending = [](Display* d) -> int {
        if (failing("pending")) loseConnection(d);
        return real.pending(d);
    };
    calls.nextEvent = [](Display* d, XEvent* event) -> int {
        if (failing("nextEvent")) loseConnection(d);
        return real.nextEvent(d, event);
    };
}

}  // namespace

int main(int argc, char** argv) {
    fault = parseCallFault(std::getenv("ORBIVANE_X11_FAULT"));
    armFault();
    return runFromCommandLine(argc, argv);
}
