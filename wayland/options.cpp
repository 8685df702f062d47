#include "wayland/options.h"

#include <cstring>

const char* const waylandUsage =
    "usage: orbivane-wayland [--background | --window] [-delay MICROSECONDS] [-fps] [-help]";

namespace {

// "-name" or "--name".
bool isOption(const char* arg, const char* name) {
    if (arg[0] != '-') return false;
    const char* rest = arg[1] == '-' ? arg + 2 : arg + 1;
    return std::strcmp(rest, name) == 0;
}

}  // namespace

ParsedWaylandOptions parseWaylandOptions(int argc, const char* const* argv) {
    ParsedWaylandOptions out;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (isOption(arg, "background")) {
            out.options.role = WaylandRole::background;
            continue;
        }
        if (isOption(arg, "window")) {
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
            out.error = std::string("unknown option ") + arg;
            return out;
        }
        i += taken - 1;
    }
    out.ok = true;
    return out;
}
