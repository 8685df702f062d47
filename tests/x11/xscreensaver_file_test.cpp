/*
 * Checks addToXscreensaver against real files in a temporary home folder, with the system's list
 * placed there too, so the settings of whoever runs the tests stay out of it. The tests compare
 * the file, its mode, the kept old copy and the set of names in the folder, which shows up
 * leftover files. They cover a list that is extended, a missing one built from the system's, and
 * refusals that must leave everything as it was.
 */
#include "x11/xscreensaver_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "x11/xscreensaver_list.h"

namespace {

class XscreensaverFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/orbivane-list-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        home = name;
        user = home + "/.xscreensaver";
        systemList = home + "/XScreenSaver";
    }
    void TearDown() override {
        // One case takes away write permission on the folder, and without this its files could not
        // be removed.
        chmod(home.c_str(), 0700);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    static void write(const std::string& path, const std::string& text, mode_t mode = 0644) {
        // The unnamed stream is closed, and the text written out, at the end of this statement.
        // chmod then sets the exact mode whatever the umask.
        std::ofstream(path, std::ios::binary) << text;
        chmod(path.c_str(), mode);
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static mode_t modeOf(const std::string& path) {
        struct stat info {};
        // lstat looks at a link itself, not its target. For a missing file info stays zero, so
        // mode 0 means no file.
        lstat(path.c_str(), &info);
        return info.st_mode;
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        DIR* dir = opendir(home.c_str());
        while (const dirent* entry = readdir(dir)) found.insert(entry->d_name);
        closedir(dir);
        found.erase(".");
        found.erase("..");
        return found;
    }

    std::string home, user, systemList;
    const std::string list = "mode: one\nprograms: \\\n  maze -root \\n\\\n\n";
};

TEST_F(XscreensaverFile, ReplacesTheFileKeepingItsModeAndTheOldOne) {
    // 0640 differs from the usual 0644, so a new file made with default permissions would be
    // noticed.
    write(user, list, 0640);
    const ListCommandResult result = addToXscreensaver(user, systemList);
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_EQ(read(user), "mode: one\nprograms: \\\n  maze -root \\n\\\n" +
                              std::string(orbivaneListLine) + "\n\n");
    EXPECT_EQ(modeOf(user) & 07777, 0640u);
    EXPECT_EQ(read(user + ".before-orbivane"), list);
    EXPECT_EQ(modeOf(user + ".before-orbivane") & 07777, 0640u);
    EXPECT_NE(result.message.find("xscreensaver-command -restart"), std::string::npos);

    // Again: nothing changes, the old file stays the first one.
    const std::string after = read(user);
    // An old copy made anew by this run would hold the added line and lose the user's original.
    const ListCommandResult again = addToXscreensaver(user, systemList);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.message.find("already on the list"), std::string::npos) << again.message;
    EXPECT_EQ(read(user), after);
    EXPECT_EQ(read(user + ".before-orbivane"), list);
    EXPECT_EQ(names(), (std::set<std::string>{".xscreensaver", ".xscreensaver.before-orbivane"}));
}

TEST_F(XscreensaverFile, MadeFromTheSystemListWhenMissing) {
    write(systemList, "*programs: \\\n  qix -root \\n\\\n\n");
    // Fixed so that the 0644 below does not hang on the mask of the shell running the tests; 077,
    // for one, can strip the group and other bits.
    const mode_t mask = umask(022);
    const ListCommandResult result = addToXscreensaver(user, systemList);
    umask(mask);
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_NE(read(user).find("programs: \\\n  qix -root \\n\\\n" + std::string(orbivaneListLine)),
              std::string::npos);
    EXPECT_EQ(modeOf(user) & 07777, 0644u);
    EXPECT_NE(result.message.find("with the savers of " + systemList), std::string::npos);
    // Nothing to keep: there was no file.
    EXPECT_EQ(names(), (std::set<std::string>{".xscreensaver", "XScreenSaver"}));
}

// Every refusal says why, changes nothing and leaves no file behind.
TEST_F(XscreensaverFile, RefusesAndChangesNothing) {
    struct Case {
        const char* what;
        std::string setUp;  // shell, in the home folder
        // Only a part of the message, since the whole can hold the folder's random name.
        const char* said;
    };
    const Case cases[] = {
        {"neither file", "", "Open xscreensaver-settings, change a setting"},
        {"no list and no system's", "printf 'mode: one\\n' >.xscreensaver",
         "has no programs: list and there is no"},
        {"not the daemon's format", "printf 'mode: one\\nnonsense\\n' >.xscreensaver",
         "line 2: neither a comment nor a \"name: value\" setting"},
        {"read-only", "printf 'programs: qix\\n' >.xscreensaver && chmod 444 .xscreensaver",
         "is read-only"},
        {"a link to another file",
         "printf 'programs: qix\\n' >elsewhere && ln -s elsewhere .xscreensaver",
         "is a symbolic link"},
        {"not a plain file", "mkfifo .xscreensaver", "is not a plain file"},
        {"no folder to write in", "printf 'programs: qix\\n' >.xscreensaver && chmod 555 .",
         "cannot write in"},
        {"a bad system list", "printf '*programs: qix\\n!\\n*what\\n' >XScreenSaver",
         "XScreenSaver, line 3"},
    };
    for (const Case& c : cases) {
        // root writes in any folder: that case means nothing to it.
        if (geteuid() == 0 && c.setUp.find("chmod 555") != std::string::npos) continue;
        // Each case gets an empty folder of its own, with the previous one's files and modes gone.
        TearDown();
        SetUp();
        // A colon is the shell's do-nothing command, needed because && must be followed by
        // something.
        ASSERT_EQ(
            std::system(("cd '" + home + "' && " + (c.setUp.empty() ? ":" : c.setUp)).c_str()), 0)
            << c.what;
        const std::set<std::string> before = names();
        // Only a plain file is read: opening the fifo would block for want of a writer. The link
        // is left out as well, as modeOf does not follow it.
        const std::string text = modeOf(user) != 0 && S_ISREG(modeOf(user)) ? read(user) : "";
        const ListCommandResult result = addToXscreensaver(user, systemList);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_NE(result.message.find(c.said), std::string::npos)
            << c.what << ": " << result.message;
        EXPECT_EQ(result.message.back(), '\n') << c.what;
        EXPECT_EQ(names(), before) << c.what;
        if (!text.empty()) {
            EXPECT_EQ(read(user), text) << c.what;
        }
    }
}

}  // namespace
