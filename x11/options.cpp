#include "x11/options.h"

#include <cstring>

const char* const hostUsage =
    "usage: orbivane [-window | -root | -window-id ID] [-delay MICROSECONDS] [-fps] "
    "[-visual VISUAL] [-install] [-mono]";

namespace {

constexpr unsigned long largestWindowId = 0xFFFFFFFFul;
constexpr long largestDelay = 0x7FFFFFFFl;

int digitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Digits only, no sign or space, at most `largest`.
bool parseNumber(const char* text, int base, unsigned long largest, unsigned long& value) {
    if (*text == '\0') return false;
    unsigned long result = 0;
    for (; *text != '\0'; ++text) {
        const int digit = digitValue(*text, base);
        if (digit < 0) return false;
        if (result >
            (largest - static_cast<unsigned long>(digit)) / static_cast<unsigned long>(base))
            return false;
        result = result * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
    }
    value = result;
    return true;
}

ParsedOptions refused(std::string why) {
    ParsedOptions out;
    out.error = std::move(why);
    return out;
}

}  // namespace

bool parseWindowId(const char* text, unsigned long& id) {
    unsigned long value = 0;
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (!parseNumber(hex ? text + 2 : text, hex ? 16 : 10, largestWindowId, value)) return false;
    if (value == 0) return false;
    id = value;
    return true;
}

ParsedOptions parseHostOptions(int argc, const char* const* argv, const char* screensaverWindow) {
    ParsedOptions out;
    bool root = false;
    bool haveId = false;
    unsigned long id = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-') return refused(std::string("unexpected argument ") + arg);
        // One dash or two.
        const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
        const auto is = [name](const char* option) { return std::strcmp(name, option) == 0; };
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
            if (!value(given)) return refused(std::string(arg) + " needs a window id");
            if (!parseWindowId(given, id)) return refused(std::string("bad window id ") + given);
            haveId = true;
        } else if (is("delay")) {
            unsigned long delay = 0;
            if (!value(given)) return refused(std::string(arg) + " needs microseconds");
            if (!parseNumber(given, 10, largestDelay, delay))
                return refused(std::string("bad delay ") + given);
            out.options.delayMicroseconds = static_cast<long>(delay);
        } else if (is("visual")) {
            if (!value(given)) return refused(std::string(arg) + " needs a visual");
            unsigned long visual = 0;
            // A foreign window keeps its own visual whatever this says.
            if (parseWindowId(given, visual)) out.options.visualId = visual;
        } else if (is("fps")) {
            out.options.fps = true;
        } else if (is("install") || is("mono")) {
            // Accepted for the daemon's sake; nothing here applies them.
        } else if (is("help") || is("h")) {
            out.options.help = true;
        } else {
            return refused(std::string("unknown option ") + arg);
        }
    }

    if (haveId) {
        out.options.window = WindowChoice::foreign;
        out.options.foreignWindow = id;
    } else if (root && screensaverWindow != nullptr && *screensaverWindow != '\0') {
        if (!parseWindowId(screensaverWindow, id))
            return refused(std::string("bad window id in XSCREENSAVER_WINDOW: ") +
                           screensaverWindow);
        out.options.window = WindowChoice::foreign;
        out.options.foreignWindow = id;
    } else if (root) {
        out.options.window = WindowChoice::root;
    }
    out.ok = true;
    return out;
}
