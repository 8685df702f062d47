/*
 * Turns the command line into HostOptions, or into the reason it was refused. parseHostOptions
 * joins the common options and its own in one table and has readOptions go through argv with it.
 * The options' handlers write through references into local flags and the result, and the window
 * is chosen after the whole line is read, so that -window-id can win wherever it stands. `ok`
 * turns true at the very end, so each earlier return is a refusal.
 */
#include "x11/options.h"

#include "core/argument_text.h"
#include "core/number_text.h"

const char* const hostUsage =
    "usage: orbivane [-window | -root | -window-id ID] [-display NAME] [-delay MICROSECONDS]\n"
    "                [-fps] [-visual VISUAL] [-install] [-mono]\n"
    "       orbivane -add-to-xscreensaver\n"
    "       orbivane -help | -h | -version";

const char* const hostHelp =
    "  -window               draw in a window of its own, with the view keys (the default)\n"
    "  -root                 draw in the window $XSCREENSAVER_WINDOW names, else on the\n"
    "                        screen's root window\n"
    "  -window-id ID         draw in window ID (decimal, or hexadecimal after 0x)\n"
    "  -display NAME         the X display to draw on (default: $DISPLAY)\n"
    "  -delay MICROSECONDS   time from one frame to the next, 0..2147483647 (default 22200)\n"
    "  -fps                  show the frame rate in the corner\n"
    "  -visual VISUAL        the visual of its own window, by id; a name is accepted and\n"
    "                        left alone\n"
    "  -install, -mono       accepted for the daemon's sake; they change nothing\n"
    "  -add-to-xscreensaver  put orbivane on the daemon's list in ~/.xscreensaver, and draw\n"
    "                        nothing (no drawing option goes with it)\n"
    "  -help, -h             this text\n"
    "  -version              the program's name and version\n"
    "Every option takes one dash or two. Of -window and -root the last counts; -window-id\n"
    "wins over both. SIGTERM, SIGINT and SIGHUP end it (SIGHUP not under nohup).\n";

namespace {

// Window ids have 32 bits, but unsigned long has 64 on 64-bit Linux, so the bound must be stated.
constexpr unsigned long long largestWindowId = 0xFFFFFFFFull;

// Starts from a fresh result: `ok` stays false and the options read so far are dropped.
ParsedOptions refused(std::string why) {
    ParsedOptions out;
    out.error = std::move(why);
    return out;
}

}  // namespace

// "0x1A" is read past its prefix in base 16 and gives 26, while "010" is decimal 10. An empty text
// ends the prefix test at its first character. On failure `id` keeps its value, which the callers
// below rely on.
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
    // An alias into the result, so what the handlers store is what gets returned.
    HostOptions& options = out.options;
    // What -add-to-xscreensaver leaves out: everything that draws.
    const char* const drawing = "drawing";
    std::vector<Option> table = commonOptions(options, drawing);
    // A later -window-id replaces the id of an earlier one.
    const auto windowId = [&](const std::string& value) {
        if (!parseWindowId(value.c_str(), id)) return false;
        haveId = true;
        return true;
    };
    // A foreign window keeps its own visual whatever -visual says.
    const auto visual = [&options](const std::string& value) {
        // Parsed into a local, so a name leaves visualId as it was: "0x21" sets 33, and a "best"
        // after it keeps 33. Returning true in both cases is what lets names through.
        unsigned long given = 0;
        if (parseWindowId(value.c_str(), given)) options.visualId = given;
        return true;
    };
    // An empty name is refused because an empty `display` already stands for $DISPLAY.
    const auto display = [&options](const std::string& value) {
        options.display = value;
        return !value.empty();
    };
    // -window and -root set the same flag, which makes the last one count. The mode given at the
    // end marks these as drawing options.
    const std::vector<Option> own = inMode(
        {
            flagOption("window", [&root] { root = false; }),
            flagOption("root", [&root] { root = true; }),
            valueOption("window-id", windowId, "{option} needs a window id",
                        "bad window id {value}"),
            valueOption("display", display, "{option} needs a display name", "bad display {value}"),
            valueOption("visual", visual, "{option} needs a visual", ""),
            // Accepted for the daemon's sake; nothing here applies them.
            flagOption("install", [] {}),
            flagOption("mono", [] {}),
        },
        drawing);
    table.insert(table.end(), own.begin(), own.end());
    Option add = flagOption("add-to-xscreensaver", options.addToXscreensaver);
    // A mode other than "drawing", so that a line such as "-root -add-to-xscreensaver" is refused.
    add.mode = "the list";
    table.push_back(add);
    // A copy, so that the wording for a stray argument can be replaced for this host alone.
    OptionRules rules = hostRules;
    rules.notAnOption = "unexpected argument {value}";
    if (!readOptions(table, rules, argc, argv, out.error)) return out;

    // "-window-id 0x2a -root" gives foreign window 42, and $XSCREENSAVER_WINDOW is not looked at.
    if (haveId) {
        out.options.window = WindowChoice::foreign;
        out.options.foreignWindow = id;
    } else if (root && screensaverWindow != nullptr && *screensaverWindow != '\0') {
        // The variable is parsed just when -root needs it, so a bad value there does not stop a
        // run in a window of its own. Unset or empty, it leaves -root to the screen's root window.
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
