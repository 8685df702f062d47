/*
 * Builds one option table, the common entries plus two role flags, and has readOptions run it over
 * the arguments to fill the returned result.
 */
#include "wayland/options.h"

const char* const waylandUsage =
    "usage: orbivane-wayland [--background | --window] [--delay MICROSECONDS] [--fps]\n"
    "       orbivane-wayland --help | -h | --version";

const char* const waylandHelp =
    "  (neither)             a saver over everything on every output; input ends it\n"
    "  --background          a background under everything on every output, no input\n"
    "  --window              a window of its own, with the view keys\n"
    "  --delay MICROSECONDS  time from one frame to the next, 0..2147483647 (default 22200)\n"
    "  --fps                 show the frame rate in the corner\n"
    "  --help, -h            this text\n"
    "  --version             the program's name and version\n"
    "Every option takes one dash or two. SIGTERM, SIGINT and SIGHUP end it (SIGHUP not\n"
    "under nohup).\n";

ParsedWaylandOptions parseWaylandOptions(int argc, const char* const* argv) {
    ParsedWaylandOptions out;
    // The flag callbacks write through this reference into out, so the table must not be used
    // after out is gone. With neither flag given, role keeps its default, saver.
    WaylandRole& role = out.options.role;
    std::vector<Option> table = commonOptions(out.options.common);
    Option background = flagOption("background", [&role] { role = WaylandRole::background; });
    background.mode = "background";
    Option window = flagOption("window", [&role] { role = WaylandRole::window; });
    window.mode = "window";
    table.push_back(background);
    table.push_back(window);
    // The role callbacks can run only during this call, so after a refusal role may already have
    // changed: check ok before using options.
    out.ok = readOptions(table, hostRules, argc, argv, out.error);
    return out;
}
