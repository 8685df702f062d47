/*
 * Tests addToXscreensaver against real files in a throwaway home folder: what it writes, which
 * mode, owner and backup result, and what it refuses. The fixture builds a fresh folder with a
 * user file path and a system list path in it, and a test fills those and calls the command either
 * directly or through a forked child. The child is for runs that must drop root or carry a
 * file-size limit, neither of which the test process could undo for later tests. Checks compare
 * the exit code, part of the message, the file contents and the set of names left in the folder,
 * so a stray temporary file shows up too.
 */
#include "x11/xscreensaver_file.h"

#include <dirent.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "x11/xscreensaver_list.h"

namespace {

// The nobody user of Debian and most others.
constexpr uid_t nobody = 65534;

// addToXscreensaver in a child process, as nobody when `unprivileged`
// (the tests run as root, the command as a user), under a file-size limit
// of `fileLimit` bytes when that is not 0.
ListCommandResult inChild(const std::string& user, const std::string& systemList, bool unprivileged,
                          rlim_t fileLimit = 0) {
    // The child's result comes back through this pipe as one byte of exit code followed by the
    // message. An exit code of -1 is kept for failures of the harness itself, so it matches no
    // code a test expects.
    int out[2];
    if (pipe(out) != 0) return {-1, "no pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups.
        if (unprivileged &&
            (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(101);
        // Soft and hard limit are both set. The limit counts for regular files only, so the write
        // to the pipe below is not cut short by it.
        const rlimit limit{fileLimit, fileLimit};
        if (fileLimit != 0 && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(102);
        const ListCommandResult result = addToXscreensaver(user, systemList);
        const std::string said = static_cast<char>(result.exitCode) + result.message;
        // _exit rather than exit, so that the copy of the test program neither runs exit handlers
        // nor flushes output buffers inherited from the parent.
        _exit(write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0
                                                                                           : 103);
    }
    // The parent's copy of the write end has to go first, or the read loop would never see the end
    // of the data.
    close(out[1]);
    std::string said;
    char buffer[4096];
    // Read to the end before waiting: a child blocked on a full pipe would never exit, and waitpid
    // would hang.
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Also taken when a signal ended the child, as SIGXFSZ does by default when the size limit is
    // passed. The number reported is the raw wait status: on Linux _exit(101) shows as 25856,
    // which is 101 * 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || said.empty())
        return {-1, "the child ended with status " + std::to_string(status)};
    // Through unsigned char, so that a code above 127 doesn't turn negative.
    return {static_cast<unsigned char>(said[0]), said.substr(1)};
}

// Each test gets its own home folder. Tests that loop over cases call TearDown and SetUp
// themselves to start every case from an empty one; the last folder is left to GoogleTest's own
// TearDown.
class XscreensaverFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // An array, not a pointer to a literal, because mkdtemp writes the final name over the
        // X's. The folder is made with mode 0700.
        char name[] = "/tmp/orbivane-list-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        home = name;
        user = home + "/.xscreensaver";
        systemList = home + "/XScreenSaver";
    }
    void TearDown() override {
        // A case may have taken write permission from the folder, and then a user other than root
        // could not delete what is in it.
        chmod(home.c_str(), 0700);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    static void write(const std::string& path, const std::string& text, mode_t mode = 0644) {
        std::ofstream(path, std::ios::binary) << text;
        // Set explicitly, since the mode a new file gets from the stream depends on the umask. The
        // stream is a temporary and is already closed here.
        chmod(path.c_str(), mode);
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static mode_t modeOf(const std::string& path) {
        // Zeroed first, so a missing file yields 0. lstat, so a symbolic link is reported as a
        // link and not as its target.
        struct stat info {};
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
    // In the file an entry ends with a backslash and the letter n, then a backslash that continues
    // the line; the empty line ends the list. It is 40 bytes long.
    const std::string list = "mode: one\nprograms: \\\n  maze -root \\n\\\n\n";
};

TEST_F(XscreensaverFile, ReplacesTheFileKeepingItsModeAndTheOldOne) {
    write(user, list, 0640);
    const ListCommandResult result = addToXscreensaver(user, systemList);
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_EQ(read(user), "mode: one\nprograms: \\\n  maze -root \\n\\\n" +
                              std::string(orbivaneListLine) + "\n\n");
    // The mask drops the file type bits that modeOf returns along with the permissions.
    EXPECT_EQ(modeOf(user) & 07777, 0640u);
    EXPECT_EQ(read(user + ".before-orbivane"), list);
    EXPECT_EQ(modeOf(user + ".before-orbivane") & 07777, 0640u);
    EXPECT_NE(result.message.find("xscreensaver-command -restart"), std::string::npos);

    // Again: nothing changes, the old file stays the first one.
    const std::string after = read(user);
    const ListCommandResult again = addToXscreensaver(user, systemList);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.message.find("already on the list"), std::string::npos) << again.message;
    EXPECT_EQ(read(user), after);
    EXPECT_EQ(read(user + ".before-orbivane"), list);
    EXPECT_EQ(names(), (std::set<std::string>{".xscreensaver", ".xscreensaver.before-orbivane"}));

    // Taken off the list and added again: the backup stays the file from
    // before the first add.
    write(user, "mode: random\nprograms: qix -root\n", 0640);
    const ListCommandResult third = addToXscreensaver(user, systemList);
    EXPECT_EQ(third.exitCode, 0) << third.message;
    EXPECT_NE(third.message.find("the file from before orbivane was first added, is kept"),
              std::string::npos)
        << third.message;
    // The one-line list has been split: its only entry gained the separator and the continuation,
    // and the new line follows it.
    EXPECT_NE(read(user).find("qix -root\\n\\\n" + std::string(orbivaneListLine)),
              std::string::npos);
    EXPECT_EQ(read(user + ".before-orbivane"), list);
}

// A file-size limit met while the backup or the file is written: nothing
// changes and no temporary file is left.
TEST_F(XscreensaverFile, AFileSizeLimitChangesNothing) {
    for (bool backupThere : {false, true}) {
        SCOPED_TRACE(backupThere);
        TearDown();
        SetUp();
        write(user, list);
        if (backupThere) write(user + ".before-orbivane", "the first backup");
        const std::set<std::string> before = names();
        // The limit is 36 bytes for a 40-byte list. Without a backup, copying the old file already
        // exceeds it; with one there, which must stay as it is, the longer new file does.
        const ListCommandResult result = inChild(user, systemList, false, list.size() - 4);
        EXPECT_EQ(result.exitCode, 1) << result.message;
        EXPECT_NE(result.message.find(": File too large; nothing changed."), std::string::npos)
            << result.message;
        EXPECT_EQ(read(user), list);
        EXPECT_EQ(names(), before);
        if (backupThere) {
            EXPECT_EQ(read(user + ".before-orbivane"), "the first backup");
        }
    }
}

// Root adding for a user whose home has no ~/.xscreensaver makes it theirs;
// anyone else adding in a home not theirs is refused.
TEST_F(XscreensaverFile, ANewFileIsTheHomesOwners) {
    if (geteuid() != 0) {
        // A need, as every test's: under ORBIVANE_NO_SKIP=1 (scripts/test) a failure.
        const char* noSkip = std::getenv("ORBIVANE_NO_SKIP");
        if (noSkip != nullptr && std::string(noSkip) == "1") FAIL() << "needs root";
        GTEST_SKIP() << "needs root, to hand files to another user";
    }
    write(systemList, "*programs: \\\n  qix -root \\n\\\n\n");
    // Only the folder changes hands; this process stays root, so the new file belongs to nobody
    // only if the command hands it over.
    ASSERT_EQ(chown(home.c_str(), nobody, nobody), 0);
    const ListCommandResult made = addToXscreensaver(user, systemList);
    EXPECT_EQ(made.exitCode, 0) << made.message;
    struct stat info {};
    ASSERT_EQ(stat(user.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, nobody);
    EXPECT_EQ(info.st_gid, nobody);

    // nobody in root's home, which lets anyone write (as /tmp does).
    ASSERT_EQ(unlink(user.c_str()), 0);
    ASSERT_EQ(chown(home.c_str(), 0, 0), 0);
    // Opened to everyone, so the refusal must come from who owns the folder and not from a failed
    // write.
    ASSERT_EQ(chmod(home.c_str(), 0777), 0);
    const ListCommandResult refused = inChild(user, systemList, true);
    EXPECT_EQ(refused.exitCode, 1) << refused.message;
    EXPECT_NE(refused.message.find(home + " is root's, not yours"), std::string::npos)
        << refused.message;
    EXPECT_EQ(names(), std::set<std::string>{"XScreenSaver"});
}

TEST_F(XscreensaverFile, MadeFromTheSystemListWhenMissing) {
    write(systemList, "*programs: \\\n  qix -root \\n\\\n\n");
    // Pinned so that the 0644 expected below doesn't depend on the umask the tests were started
    // with, and put back at once because it holds for the whole process.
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
    // `said` is a part of the message the refusal must contain, not all of it.
    struct Case {
        const char* what;
        std::string setUp;  // shell, in the home folder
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
         "cannot write "},
        {"a bad system list", "printf '*programs: qix\\n!\\n*what\\n' >XScreenSaver",
         "XScreenSaver, line 3"},
    };
    // Root writes in any folder: run as root, the command runs as nobody, a user.
    const bool root = geteuid() == 0;
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // The folder is root's with mode 0700, so nobody could not even enter it before this.
        if (root) {
            ASSERT_EQ(chown(home.c_str(), nobody, nobody), 0);
        }
        // An empty command after && would be a syntax error, so the case with no files runs the
        // shell's no-op.
        const std::string setUp = c.setUp.empty() ? ":" : c.setUp;
        const std::string shell = "cd '" + home + "' && " + setUp;
        // As root the setup runs as nobody too, so that the files it makes belong to the user who
        // runs the command. The script then sits inside double quotes and passes through two
        // shells: a setup must hold no double quote, and a $ would be expanded by the outer one.
        ASSERT_EQ(
            std::system(
                (root ? "setpriv --reuid=65534 --regid=65534 --clear-groups sh -c \"" + shell + "\""
                      : shell)
                    .c_str()),
            0)
            << c.what;
        const std::set<std::string> before = names();
        // Only a regular file is read: opening the FIFO would block for want of a writer. For a
        // link or a missing file the text stays empty and the comparison at the end is skipped.
        const std::string text = modeOf(user) != 0 && S_ISREG(modeOf(user)) ? read(user) : "";
        const ListCommandResult result = inChild(user, systemList, root);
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
