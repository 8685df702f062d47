#pragma once

#include <string>

#include "host/common_options.h"

// The command line of orbivane-wayland: the common options, and what it is.
enum class WaylandRole {
    saver,       // over everything on every output; input ends it
    background,  // under everything on every output, no input; ends on SIGTERM
    window,      // an xdg-shell window with the view keys
};

struct WaylandOptions {
    WaylandRole role = WaylandRole::saver;
    CommonOptions common;
};

struct ParsedWaylandOptions {
    bool ok = false;
    WaylandOptions options;
    // Why the command line was refused, for the line before the usage.
    std::string error;
};

extern const char* const waylandUsage;

// One dash or two; of --background and --window the last one counts.
ParsedWaylandOptions parseWaylandOptions(int argc, const char* const* argv);
