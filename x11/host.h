#pragma once

#include "x11/options.h"

// Connects to the X server, sets up GLX on the chosen window and runs the
// scene until the window is closed or destroyed. Returns the exit code: 0 when
// the window went (or was closed), 1 when nothing could be drawn. SIGTERM ends
// the process by its default action; a lost connection ends it with 1.
int runX11Host(const HostOptions& options);

// The program's whole run: the options from the command line (and
// $XSCREENSAVER_WINDOW), the usage on -help or a wrong option, then runX11Host.
int runFromCommandLine(int argc, char** argv);
