#pragma once

#include <string>

// orbivane -add-to-xscreensaver: puts orbivane on the daemon's list in the
// user's ~/.xscreensaver (x11/xscreensaver_list decides the text).
//
// The file is replaced whole: the new text goes to a file created
// exclusively beside it, is synced and renamed over it, keeping its mode and
// owner; the old one is kept first, the same way, as `userFile` +
// ".before-orbivane". A symbolic link, anything but a plain file, a file
// without write permission, or one that does not read as the daemon's are
// refused and left as they are.

struct ListCommandResult {
    int exitCode = 0;     // 0: on the list now (or already); 1: nothing changed, see `message`
    std::string message;  // for standard output on 0, standard error on 1
};

// `userFile` is the user's ~/.xscreensaver, `systemFile` the daemon's
// app-defaults file (/etc/X11/app-defaults/XScreenSaver).
ListCommandResult addToXscreensaver(const std::string& userFile, const std::string& systemFile);

// The user's ~/.xscreensaver: under $HOME, else the password database's home.
std::string userListPath();

extern const char* const systemListPath;
