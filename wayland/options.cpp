/*
 * Reads the command line through a table of the common options and two role flags, whose callbacks
 * write straight into the result, so that must outlive the table's use.
 */
#include "wayland/options.h"

const char* const waylandUsage =
    "usage: orbivane-wayland [--background | --window] [-delay MICROSECONDS] [-fps] [-help]";

ParsedWaylandOptions parseWaylandOptions(int argc, const char* const* argv) {
    ParsedWaylandOptions out;
    WaylandRole& role = out.options.role;
    std::vector<Option> table = commonOptions(out.options.common);
    table.push_back(flagOption("background", [&role] { role = WaylandRole::background; }));
    table.push_back(flagOption("window", [&role] { role = WaylandRole::window; }));
    out.ok = readOptions(table, hostRules, argc, argv, out.error);
    return out;
}
