/*
 * Adds orbivane to the screen saver daemon's list in the user's settings file and words the
 * outcome for the command line. Both the user's file and the system's are read whole into memory,
 * addOrbivane works out the new text from them, and only then is anything written. The backup goes
 * first and the user's file last, so a failed backup leaves the user's file untouched. Every
 * refusal along the way returns exit code 1 with its reason.
 */
#include "x11/xscreensaver_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/replacing_file.h"
#include "x11/xscreensaver_list.h"

const char* const systemListPaths[4] = {
    "/etc/X11/app-defaults/XScreenSaver",
    "/usr/share/X11/app-defaults/XScreenSaver",
    "/usr/lib/X11/app-defaults/XScreenSaver",
    "/usr/X11R6/lib/X11/app-defaults/XScreenSaver",
};

std::string systemListPath() {
    for (const char* path : systemListPaths) {
        struct stat info {};
        // Being there is enough; whether the file can be read shows later, in readWhole.
        if (stat(path, &info) == 0) return path;
    }
    // Gives the messages a path to name; reading it then reports it as missing.
    return systemListPaths[0];
}

namespace {

// Far more than the daemon's own file (some 10 KiB); a bigger one is no list.
constexpr off_t largestFile = 1 << 20;

// Missing is kept apart from refused because a user file that does not exist can be started from
// the system's list, while one that is refused must be left alone.
enum class Read { ok, missing, refused };

std::string handInstructions(const std::string& userFile) {
    return "Add this line to the programs: list of " + userFile + " by hand:\n" + orbivaneListLine +
           "\n";
}

// Reads a plain file whole. The user's file is never read through a link:
// what is replaced must be what was read.
Read readWhole(const std::string& path, bool noLink, std::string& text, struct stat& info,
               std::string& why) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, which the file
    // type check then refuses. O_NOFOLLOW concerns only the last part of the path; folders on the
    // way may be links.
    const int fd =
        open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (noLink ? O_NOFOLLOW : 0));
    if (fd < 0) {
        if (errno == ENOENT) return Read::missing;
        // ELOOP is how open reports a link under O_NOFOLLOW.
        why = errno == ELOOP ? path + " is a symbolic link; not replacing it"
                             : "cannot read " + path + ": " + std::strerror(errno);
        return Read::refused;
    }
    Read result = Read::ok;
    // Asks about the open descriptor, not the path, so the checks and the mode and owner in info
    // belong to the very file that is read.
    if (fstat(fd, &info) != 0) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        result = Read::refused;
    } else if (!S_ISREG(info.st_mode)) {
        why = path + " is not a plain file";
        result = Read::refused;
    } else if (info.st_size > largestFile) {
        why = path + " is too big to be the daemon's settings";
        result = Read::refused;
    } else {
        char buffer[8192];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0) {
                text.append(buffer, static_cast<std::size_t>(got));
                // Checked again because the file may grow after fstat. Exactly 1048576 bytes still
                // pass; one more is refused.
                if (text.size() > static_cast<std::size_t>(largestFile)) {
                    why = path + " is too big to be the daemon's settings";
                    result = Read::refused;
                    break;
                }
            } else if (got == 0) {
                break;
            } else if (errno != EINTR) {
                // A read interrupted by a signal (EINTR) goes round the loop again.
                why = "cannot read " + path + ": " + std::strerror(errno);
                result = Read::refused;
                break;
            }
        }
    }
    // The branches above set result instead of returning, so the descriptor is closed on each of
    // them.
    close(fd);
    return result;
}

// A new ~/.xscreensaver is its home's owner's, as the daemon's settings
// program would have made it: root adding for another user gives it away;
// anyone else in a home not theirs is refused.
bool newFileOwnership(const std::string& userFile, ReplacingFile::Ownership& ownership,
                      std::string& why) {
    const std::string home = folderOf(userFile);
    struct stat info {};
    if (stat(home.c_str(), &info) != 0) {
        why = "cannot write in " + home + ": " + std::strerror(errno);
        return false;
    }
    // The effective user is the one new files belong to, so here ownership can stay at its
    // defaults.
    if (info.st_uid == geteuid()) return true;
    const passwd* entry = getpwuid(info.st_uid);
    // A uid without a password entry is shown by number, as in "user 1234".
    const std::string name =
        entry != nullptr ? std::string(entry->pw_name) : "user " + std::to_string(info.st_uid);
    if (geteuid() != 0) {
        why = home + " is " + name + "'s, not yours: a " + userFile + " made here would not be " +
              name + "'s; nothing changed.\nRun this as " + name + ".";
        return false;
    }
    ownership.owner = info.st_uid;
    // The owner's primary group, or the home folder's group when the password database does not
    // know the owner.
    ownership.group = entry != nullptr ? entry->pw_gid : info.st_gid;
    return true;
}

// Errs towards yes: a dangling link counts, and so does an error such as EACCES. The caller then
// keeps what may be an earlier backup instead of writing over it.
bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

ListCommandResult refusal(std::string why) {
    return {1, "orbivane: " + why + "\n"};
}

}  // namespace

std::string userListPath() {
    const char* home = std::getenv("HOME");
    // A relative HOME is passed over, since its meaning would change with the working directory.
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return "";
    std::string path = home;
    // A home of "/" gives "/.xscreensaver", without a doubled slash.
    if (path.back() != '/') path += '/';
    return path + ".xscreensaver";
}

ListCommandResult addToXscreensaver(const std::string& userFile, const std::string& systemFile) {
    std::string userText;
    std::string systemText;
    struct stat userInfo {};
    struct stat systemInfo {};
    std::string why;
    const Read user = readWhole(userFile, true, userText, userInfo, why);
    if (user == Read::refused)
        return refusal(why + "; nothing changed.\n" + handInstructions(userFile));
    // Looks at the owner's write bit itself, so the refusal holds for root too, whom a permission
    // check would let through.
    if (user == Read::ok && (userInfo.st_mode & S_IWUSR) == 0)
        return refusal(userFile +
                       " is read-only; nothing changed (make it writable, chmod u+w, "
                       "and run this again).");
    const Read system = readWhole(systemFile, false, systemText, systemInfo, why);
    // An unreadable system file stops the run only when there is no user file; otherwise it is
    // passed on below as absent.
    if (system == Read::refused && user == Read::missing) return refusal(why);

    // A null pointer means there is no text to use, which differs from a file that is there but
    // empty.
    const ListEdit edit =
        addOrbivane(user == Read::ok ? &userText : nullptr,
                    system == Read::ok ? &systemText : nullptr, userFile, systemFile);
    // Each outcome but added returns from here, so the code after the switch has an edited text to
    // write.
    switch (edit.outcome) {
        case ListEdit::Outcome::alreadyListed:
            return {0, "orbivane: orbivane is already on the list in " + userFile +
                           "; nothing changed." +
                           (edit.unticked ? " It is unticked: tick it in xscreensaver-settings.\n"
                                          : "\n")};
        case ListEdit::Outcome::unreadable:
            return refusal("cannot read " + edit.why + "; nothing changed.\n" +
                           handInstructions(userFile));
        case ListEdit::Outcome::noList:
            return refusal(
                (user == Read::ok ? userFile + " has no programs: list"
                                  : userFile + " does not exist") +
                " and there is no " + systemFile +
                " to start one from. Open xscreensaver-settings, change a setting (Blank After, "
                "say) and close it: it writes " +
                userFile + " with its list. Then run orbivane -add-to-xscreensaver again.");
        case ListEdit::Outcome::added:
            break;
    }

    // The backup is the file from before orbivane was first added: a later
    // add (after the line was taken out, say) keeps it.
    const std::string backup = userFile + ".before-orbivane";
    ReplacingFile::Ownership ownership;
    bool keptBackup = false;
    if (user == Read::ok) {
        // 07777 drops the file type bits and the mask then clears set-uid and set-gid: 0100644
        // becomes 0644, and 04755 becomes 0755.
        ownership.mode = userInfo.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
        ownership.owner = userInfo.st_uid;
        ownership.group = userInfo.st_gid;
        // Asked before the backup is written, as afterwards it would be there in either case; the
        // closing message needs the answer too.
        keptBackup = exists(backup);
        // Writes the text already in memory, so the backup is what the edit was based on even if
        // the file has changed since.
        if (!keptBackup && !replaceFile(backup, userText, why, ownership))
            return refusal(why + "; nothing changed.");
    } else if (!newFileOwnership(userFile, ownership, why)) {
        return refusal(why);
    }
    // Replaces the file with the mode and owner gathered above, or, for a new file, those
    // newFileOwnership settled.
    if (!replaceFile(userFile, edit.text, why, ownership))
        return refusal(why + "; nothing changed.");

    std::string said = "orbivane: added orbivane to the list in " + userFile;
    if (user == Read::ok)
        said += keptBackup
                    ? " (" + backup + ", the file from before orbivane was first added, is kept)"
                    : " (the old file is " + backup + ")";
    // Put together in pieces: the sentence stays open until the closing text below, so each
    // optional part begins with its own punctuation.
    if (edit.fromSystemList) said += ", with the savers of " + systemFile;
    if (edit.mendedEndings)
        said +=
            ".\nIts lines ended in CR LF, which the daemon does not read across continued "
            "lines; they end in LF now";
    said +=
        ".\nPick \"Orbivane\" in xscreensaver-settings; if the daemon runs, restart it: "
        "xscreensaver-command -restart\n";
    return {0, said};
}
