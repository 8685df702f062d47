#include "wayland/options.h"

#include "core/argument_text.h"

const char* const waylandUsage =
    "usage: orbivane-wayland [--background | --window] [-delay MICROSECONDS] [-fps] [-help]";

ParsedWaylandOptions parseWaylandOptions(int argc, const char* const* argv) {
    ParsedWaylandOptions out;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (namesOption(arg, "background")) {
            out.options.role = WaylandRole::background;
            continue;
        }
        if (namesOption(arg, "window")) {
            out.options.role = WaylandRole::window;
            continue;
        }
        std::string error;
        const int taken = readCommonOption(argc, argv, i, out.options.common, error);
        if (taken < 0) {
            out.error = error;
            return out;
        }
        if (taken == 0) {
            out.error = "unknown option " + shownArgument(arg);
            return out;
        }
        i += taken - 1;
    }
    out.ok = true;
    return out;
}
