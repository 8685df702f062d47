#include "x11/errors.h"

#include <unistd.h>

#include <cstdio>

#include "x11/events.h"

namespace {

int glxErrors = 0;
// Set by the error handler when our window is gone.
bool gone = false;
// While closing, errors about a window already gone are expected.
bool closing = false;

int onXError(Display* display, XErrorEvent* error) {
    if (closing) return 0;
    if (classifyError(*error, glxErrors) == XAction::stop) {
        gone = true;
        return 0;
    }
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "orbivane: X error: %s (request %d.%d)\n", text, error->request_code,
                 error->minor_code);
    _exit(1);
}

[[noreturn]] int onIOError(Display*) {
    std::fprintf(stderr, "orbivane: lost the connection to the X server\n");
    _exit(1);
}

}  // namespace

void watchErrors() {
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onIOError);
}

void setGlxErrorBase(int glxErrorBase) {
    glxErrors = glxErrorBase;
}

bool windowGone() {
    return gone;
}

void errorsWhileClosing() {
    closing = true;
}

int refuse(const char* what, unsigned long id) {
    std::fprintf(stderr, "orbivane: ");
    std::fprintf(stderr, what, id);
    std::fprintf(stderr, "\n");
    return 1;
}
