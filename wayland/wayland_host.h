#pragma once

#include "wayland/options.h"

// Connects to the Wayland compositor and runs the scene in the role asked
// for until input (saver), the window's keys or close request (window) or a
// signal ends it. Returns the exit code: 0 when input or a close request
// ended it, 1 when nothing could be drawn. SIGTERM and SIGINT end the process
// by their default action; a lost connection ends it with 1 at once.
int runWaylandHost(const WaylandOptions& options);
