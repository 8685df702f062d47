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
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-') return refused("unexpected argument " + shownArgument(arg));
        std::string error;
        const int taken = readCommonOption(argc, argv, i, out.options, error);
        if (taken < 0) return refused(error);
        if (taken > 0) {
            i += taken - 1;
            continue;
        }
        const auto is = [arg](const char* option) { return namesOption(arg, option); };
        const auto value = [&](const char*& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        const char* given = nullptr;
        if (is("window")) {
            root = false;
        } else if (is("root")) {
            root = true;
        } else if (is("window-id")) {
            if (!value(given)) return refused(shownArgument(arg) + " needs a window id");
            if (!parseWindowId(given, id)) return refused("bad window id " + shownArgument(given));
            haveId = true;
        } else if (is("visual")) {
            if (!value(given)) return refused(shownArgument(arg) + " needs a visual");
            unsigned long visual = 0;
            // A foreign window keeps its own visual whatever this says.
            if (parseWindowId(given, visual)) out.options.visualId = visual;
        } else if (is("add-to-xscreensaver")) {
            out.options.addToXscreensaver = true;
        } else if (is("install") || is("mono")) {
            // Accepted for the daemon's sake; nothing here applies them.
        } else {
            return refused("unknown option " + shownArgument(arg));
        }
    }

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
