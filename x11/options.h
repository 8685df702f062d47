#pragma once

#include <string>

#include "host/common_options.h"

// The command line of the X11 host, in the XScreenSaver daemon's conventions:
// options with one dash or two, -window (the default), -root, -window-id ID,
// -display NAME, -visual VISUAL, and -install, -mono accepted, beside the
// common ones of host/common_options.h (-delay MICROSECONDS, -fps, -help,
// -version); and -add-to-xscreensaver, which puts orbivane on the daemon's
// list and draws nothing, so that no drawing option goes with it.

enum class WindowChoice {
    own,      // a window of our own, with its keys
    root,     // the screen's root window
    foreign,  // a window someone else made: foreignWindow
};

// The common options (-delay, -fps, -help) and the window's.
struct HostOptions : CommonOptions {
    WindowChoice window = WindowChoice::own;
    unsigned long foreignWindow = 0;
    // -visual with a visual id: the visual of our own window (0: one of our
    // choosing). Names (default, best, TrueColor...) are accepted and left alone.
    unsigned long visualId = 0;
    // -display: the X display to draw on; empty: $DISPLAY's.
    std::string display;
    bool addToXscreensaver = false;
};

struct ParsedOptions {
    bool ok = false;
    HostOptions options;
    // Why the command line was refused, for the line before the usage.
    std::string error;
};

// The usage lines, printed with a refusal; the options and the signals,
// printed after them for -help.
extern const char* const hostUsage;
extern const char* const hostHelp;

// `screensaverWindow` is $XSCREENSAVER_WINDOW (null when unset): -root draws
// there when it is set. -window-id wins over -root and -window wherever it
// stands; of -root and -window the last one counts.
ParsedOptions parseHostOptions(int argc, const char* const* argv, const char* screensaverWindow);

// A window id: hexadecimal after 0x, else decimal (a leading 0 is not octal);
// never 0, at most 32 bits, nothing around it.
bool parseWindowId(const char* text, unsigned long& id);
