#pragma once

#include <string>

// orbivane -add-to-xscreensaver: puts orbivane on the daemon's list in the
// user's ~/.xscreensaver (x11/xscreensaver_list decides the text).
//
// The file is replaced whole by host/replacing_file, keeping its mode and
// owner; the old one is kept first, the same way, as `userFile` +
// ".before-orbivane", unless that is there already: it is then the file from
// before orbivane was first added, and stays. A new file is the home
// folder's owner's (root gives it away; anyone else is refused). A symbolic
// link, anything but a plain file, a file without write permission, or one
// that does not read as the daemon's are refused and left as they are.

struct ListCommandResult {
    int exitCode = 0;     // 0: on the list now (or already); 1: nothing changed, see `message`
    std::string message;  // for standard output on 0, standard error on 1
};

// `userFile` is the user's ~/.xscreensaver, `systemFile` the daemon's
// app-defaults file (systemListPath()).
ListCommandResult addToXscreensaver(const std::string& userFile, const std::string& systemFile);

// The user's ~/.xscreensaver: under $HOME, else the password database's home.
std::string userListPath();

// Where distributions put the daemon's app-defaults file, whose list it
// reads while the user has none: Debian's and Ubuntu's folder, the one of
// Fedora, Arch, Gentoo and openSUSE, and two older layouts. A fixed list,
// never taken from the environment.
extern const char* const systemListPaths[4];

// The first of them that is there (the first when none is).
std::string systemListPath();
