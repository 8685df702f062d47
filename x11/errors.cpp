#include "x11/errors.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "x11/events.h"

namespace {

int glxErrors = 0;
Window drawn = None;
// Set by the error handler when our window is gone.
bool gone = false;
// While closing, errors about a window already gone are expected.
bool closing = false;
// The connection a fault is checked against.
Display* watched = nullptr;
struct sigaction segvBefore;
struct sigaction busBefore;

constexpr char lostText[] = "orbivane: lost the connection to the X server\n";

int onXError(Display* display, XErrorEvent* error) {
    if (closing) return 0;
    const XAction action = classifyError(*error, glxErrors, drawn);
    if (action == XAction::stop) gone = true;
    if (action != XAction::fatal) return 0;
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "orbivane: X error: %s (request %d.%d)\n", text, error->request_code,
                 error->minor_code);
    _exit(1);
}

[[noreturn]] void endLost() {
    const ssize_t written = write(STDERR_FILENO, lostText, sizeof lostText - 1);
    static_cast<void>(written);
    _exit(1);
}

[[noreturn]] int onIOError(Display*) {
    endLost();
}

// The server's end closed: the socket reads end-of-file or fails. Only calls
// a signal handler may make.
bool connectionGone(int fd) {
    char byte = 0;
    const ssize_t got = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

void onFault(int signalNumber) {
    const int saved = errno;
    if (watched != nullptr && connectionGone(ConnectionNumber(watched))) endLost();
    // Any other fault: the handler before ours (the default, or a
    // sanitizer's) takes it when the faulting instruction runs again.
    sigaction(signalNumber, signalNumber == SIGSEGV ? &segvBefore : &busBefore, nullptr);
    errno = saved;
}

}  // namespace

void watchErrors() {
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onIOError);
    // A write to a server gone would end the process by SIGPIPE before Xlib
    // sees the failed write and tells of the loss.
    signal(SIGPIPE, SIG_IGN);
    struct sigaction fault {};
    fault.sa_handler = onFault;
    sigemptyset(&fault.sa_mask);
    sigaction(SIGSEGV, &fault, &segvBefore);
    sigaction(SIGBUS, &fault, &busBefore);
}

void watchConnection(Display* display) {
    watched = display;
}

void setGlxErrorBase(int glxErrorBase) {
    glxErrors = glxErrorBase;
}

void watchWindow(Window window) {
    drawn = window;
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
