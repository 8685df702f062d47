/*
 * Turns the command line and the screensaver's window variable into one ParsedOptions.
 * parseHostOptions joins the common options with the X11 host's own in a table whose handlers
 * write to the result or to local flags, and readOptions runs through it. Only then is the window
 * chosen from those flags, so that precedence does not depend on the order of the arguments, save
 * between -root and -window. `ok` stays false on each path that refuses.
 */
#include "x11/options.h"

#include "core/argument_text.h"
#include "core/number_text.h"

const char* const hostUsage =
    "usage: orbivane [-window | -root | -window-id ID] [-delay MICROSECONDS] [-fps] "
    "[-visual VISUAL] [-install] [-mono]\n"
    "       orbivane -add-to-xscreensaver";

namespace {

constexpr unsigned long long largestWindowId = 0xFFFFFFFFull;

ParsedOptions refused(std::string why) {
    ParsedOptions out;
    out.error = std::move(why);
    return out;
}

}  // namespace

// `id` is written only on success, so callers can keep an earlier value. "0x2a" gives 42, "010"
// gives 10, and "0" is refused because 0 is None in X. `text` must not be null.
bool parseWindowId(const char* text, unsigned long& id) {
    unsigned long long value = 0;
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (!parseUnsigned(hex ? text + 2 : text, largestWindowId, value, hex ? 16 : 10)) return false;
    if (value == 0) return false;
    id = static_cast<unsigned long>(value);
    return true;
}

ParsedOptions parseHostOptions(int argc, const char* const* argv, const char* screensaverWindow) {
    ParsedOptions out;
    bool root = false;
    bool haveId = false;
    unsigned long id = 0;
    // The table's handlers hold references into `out` and to the locals above, so these must live
    // until readOptions returns.
    HostOptions& options = out.options;
    std::vector<Option> table = commonOptions(options);
    const auto windowId = [&](const std::string& value) {
        if (!parseWindowId(value.c_str(), id)) return false;
        haveId = true;
        return true;
    };
    // A foreign window keeps its own visual whatever -visual says.
    const auto visual = [&options](const std::string& value) {
        unsigned long given = 0;
        // "0x21" sets 33; a name does not parse and leaves visualId as it was, without being an
        // error.
        if (parseWindowId(value.c_str(), given)) options.visualId = given;
        return true;
    };
    const std::vector<Option> own = {
        flagOption("window", [&root] { root = false; }),
        flagOption("root", [&root] { root = true; }),
        valueOption("window-id", windowId, "{option} needs a window id", "bad window id {value}"),
        valueOption("visual", visual, "{option} needs a visual", ""),
        flagOption("add-to-xscreensaver", options.addToXscreensaver),
        // Accepted for the daemon's sake; nothing here applies them.
        flagOption("install", [] {}),
        flagOption("mono", [] {}),
    };
    table.insert(table.end(), own.begin(), own.end());
    // A copy, so that the changed message stays with this host.
    OptionRules rules = hostRules;
    rules.notAnOption = "unexpected argument {value}";
    if (!readOptions(table, rules, argc, argv, out.error)) return out;

    // The id is looked at first, so a malformed variable is no error when -window-id was given,
    // nor when a later -window has cleared `root`. An empty variable counts as unset and leads to
    // the root window itself.
    if (haveId) {
        out.options.window = WindowChoice::foreign;
        out.options.foreignWindow = id;
    } else if (root && screensaverWindow != nullptr && *screensaverWindow != '\0') {
        if (!parseWindowId(screensaverWindow, id))
            return refused("bad window id in XSCREENSAVER_WINDOW: " +
                           shownArgument(screensaverWindow));
        out.options.window = WindowChoice::foreign;
        out.options.foreignWindow = id;
    } else if (root) {
        out.options.window = WindowChoice::root;
    }
    out.ok = true;
    return out;
}
