#pragma once

#include <string>
#include <vector>

// The XScreenSaver daemon's list of savers, the `programs:` setting of
// ~/.xscreensaver, and the one line that puts orbivane on it. Text in, text
// out: x11/xscreensaver_file does the reading and writing.
//
// Both files are read as the daemon 6.06 reads ~/.xscreensaver: lines, where
// a line ending in a backslash goes on in the next (comments too; a line of
// a lone backslash starts nothing); then in each joined line \n, \r and \t
// are a newline, a CR and a tab and a backslash before anything else is
// that thing; blank lines and lines starting with #, ! or ; are comments;
// every other line is a "name: value" setting, the name what stands before
// the first colon. The programs setting is named "programs" (any case; in
// the system's app-defaults file also after "*" or "XScreenSaver."); its
// value holds one saver a line, [-] [VISUAL:] ["Name"] COMMAND ARGUMENTS, a
// leading - unticked.

// What the daemon's own files show, one line of the list.
extern const char* const orbivaneListLine;  // "  GL:  orbivane --root  \n\"

// One saver of the list as the daemon reads it.
struct ListedSaver {
    bool ticked = true;
    std::string visual;   // "" when none
    std::string name;     // "" when none
    std::string command;  // its runs of blanks made one space, as the daemon runs it
};

// The savers of a ~/.xscreensaver's programs setting as the daemon reads
// them; `listed` false when the text has none (or cannot be read as one:
// see addOrbivane).
std::vector<ListedSaver> listedSavers(const std::string& userFile, bool& listed);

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
// number of the saver the user picked (`selected:`) still names it, and the
// saver before it keeps its command whole: a separator (\n) is put after it
// when it has none. Lines ending in CR LF end in LF after: the daemon reads
// the CR as part of the line, which hides the backslash that continues the
// list there (its settings program then lists none of the file's savers).
// Refused as unreadable, changing nothing: a NUL byte, a line that is no
// comment and no setting, a setting without a name, two programs settings,
// and one the daemon would not take for its list ("programs :", "*programs"
// in ~/.xscreensaver). The names are the files' in `why`.
ListEdit addOrbivane(const std::string* userFile, const std::string* systemFile,
                     const std::string& userName = "~/.xscreensaver",
                     const std::string& systemName = "the system's list");
