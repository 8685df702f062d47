#pragma once

#include <X11/Xlib.h>

// The X errors of a run: our window destroyed under us ends it cleanly, an
// error about another client's window is ignored, any other error or a lost
// connection ends the process with 1.

// Installs the handlers, before the connection is opened: one lost while it
// opens is told as one lost later.
void watchErrors();
// The connection a fault is checked against (null once it is closed): GLX
// reads some replies without Xlib, and with the server gone a reply it takes
// for granted is null and it faults before Xlib tells of the loss. A fault
// with this connection gone ends the run as a lost connection does; any
// other crashes as it would have.
void watchConnection(Display* display);
// GLX's first error code, once known: its errors about a window count too.
void setGlxErrorBase(int glxErrorBase);
// The window we draw in, set before the first request about it: only errors
// about it (or GLX's) end the run as a window gone.
void watchWindow(Window window);
// Whether our window has gone (an error about it arrived).
bool windowGone();
// From here on errors about a window already gone are expected and ignored.
void errorsWhileClosing();

// Prints "orbivane: " and `what` (a printf format taking `id`) on standard
// error; returns 1, the exit code of a run that cannot draw.
int refuse(const char* what, unsigned long id = 0);
