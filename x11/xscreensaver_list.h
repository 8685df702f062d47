#pragma once

#include <string>

// The XScreenSaver daemon's list of savers, the `programs:` setting of
// ~/.xscreensaver, and the one line that puts orbivane on it. Text in, text
// out: x11/xscreensaver_file does the reading and writing.
//
// Both files are read as the daemon reads them: lines, where a line ending in
// a backslash goes on in the next; blank lines and lines starting with # or !
// are comments; every other line opens a "name: value" setting. The value of
// `programs` is one saver an entry, the entries parted by a literal \n; an
// entry is [-] [VISUAL:] ["Name"] COMMAND ARGUMENTS, a leading - unticked.

// What the daemon's own files show, one line of the list.
extern const char* const orbivaneListLine;  // "  GL:  orbivane --root  \n\"

struct ListEdit {
    enum class Outcome {
        added,          // `text` is the new ~/.xscreensaver
        alreadyListed,  // orbivane is on the list (`unticked`: with a -); nothing to change
        unreadable,     // `why` says which line of which file
        noList,         // neither file has a programs setting
    };
    Outcome outcome = Outcome::noList;
    std::string text;
    std::string why;
    bool unticked = false;
    bool fromSystemList = false;  // the programs setting was copied from the system's
    bool mendedEndings = false;   // CR LF line endings made LF (see addOrbivane)
};

// `userFile` is ~/.xscreensaver (null when there is none), `systemFile` the
// daemon's app-defaults file (null when there is none), whose list starts a
// ~/.xscreensaver that has none. orbivane goes at the end of the list, so the
// number of the saver the user picked (`selected:`) still names it. Lines
// ending in CR LF end in LF after: the daemon reads the CR as part of the
// line, which hides the backslash that continues the list there (its
// settings program then lists none of the file's savers). The names are the
// files' in `why`.
ListEdit addOrbivane(const std::string* userFile, const std::string* systemFile,
                     const std::string& userName = "~/.xscreensaver",
                     const std::string& systemName = "the system's list");
