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

// The usage line, printed with a refusal; the options and the signals,
// printed after it for -help.
extern const char* const waylandUsage;
extern const char* const waylandHelp;

// One dash or two; --background and --window are refused together.
ParsedWaylandOptions parseWaylandOptions(int argc, const char* const* argv);
