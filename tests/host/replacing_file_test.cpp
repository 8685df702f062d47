// The Linux programs' one writer of whole files, in child processes: a
// signal or a file-size limit in the middle of a write leaves the old file
// and nothing else; a signal ignored by whoever started the program stays
// ignored; what the new file gets.
#include "host/replacing_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace {

class ReplacingFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "orbivane-replacing-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        target = dir + "/target";
        std::ofstream(target) << "the old text";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::string read() const {
        std::ifstream in(target, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            found.insert(entry.path().filename().string());
        return found;
    }
    // Runs `body` in a child process; its wait status.
    static int inChild(const std::function<int()>& body) {
        const pid_t pid = fork();
        if (pid == 0) _exit(body());
        int status = 0;
        return waitpid(pid, &status, 0) == pid ? status : -1;
    }

    std::string dir, target;
};

// Far more than any buffer, so that the file is being written when it ends.
const std::string bigText(1 << 20, 'x');

TEST_F(ReplacingFileTest, ASignalMidWriteLeavesTheOldFileAndNoTemporary) {
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const int status = inChild([&] {
            ReplacingFile out;
            std::string error;
            if (!out.open(target, error)) return 3;
            std::fwrite(bigText.data(), 1, bigText.size(), out.stream());
            std::fflush(out.stream());
            raise(signal);
            return 4;  // the signal was to end it
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_EQ(read(), "the old text");
        EXPECT_EQ(names(), std::set<std::string>{"target"});
    }
}

TEST_F(ReplacingFileTest, AFileSizeLimitIsAWriteErrorThatLeavesTheOldFile) {
    // Both ways in: the whole text at once, and a stream the caller fills.
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        const int status = inChild([&] {
            const rlimit limit{4096, 4096};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
            std::string error;
            bool ok = false;
            if (whole) {
                ok = replaceFile(target, bigText, error);
            } else {
                ReplacingFile out;
                if (!out.open(target, error)) return 3;
                std::fwrite(bigText.data(), 1, bigText.size(), out.stream());
                ok = out.commit(error);
            }
            if (ok) return 4;
            return error == "cannot write " + target + ": File too large" ? 0 : 5;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(read(), "the old text");
        EXPECT_EQ(names(), std::set<std::string>{"target"});
    }
}

TEST_F(ReplacingFileTest, AnIgnoredSignalStaysIgnored) {
    const int status = inChild([&] {
        signal(SIGHUP, SIG_IGN);  // as nohup leaves it
        ReplacingFile out;
        std::string error;
        if (!out.open(target, error)) return 3;
        std::fputs("the new text", out.stream());
        raise(SIGHUP);
        if (!out.commit(error)) return 4;
        struct sigaction after {};
        sigaction(SIGHUP, nullptr, &after);
        return after.sa_handler == SIG_IGN ? 0 : 5;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(), "the new text");
    EXPECT_EQ(names(), std::set<std::string>{"target"});
}

TEST_F(ReplacingFileTest, TheNewFileHasTheModeGivenOrTheUmasks) {
    ReplacingFile::Ownership given;
    given.mode = 0604;
    std::string error;
    ASSERT_TRUE(replaceFile(target, "given", error, given)) << error;
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(read(), "given");

    const mode_t mask = umask(027);
    const bool replaced = replaceFile(target, "default", error);
    umask(mask);
    ASSERT_TRUE(replaced) << error;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), std::set<std::string>{"target"});
}

}  // namespace
