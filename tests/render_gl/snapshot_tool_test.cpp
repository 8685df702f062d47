// orbivane-snapshot run as a program: argument errors, failed writes, the
// output file under parallel writers, signals and limits, and repeatable
// output.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the snapshot program as a child process and judges it by its exit status, its standard
// error and the files it leaves in a temporary folder, which the fixture makes before a test and
// deletes after it. There are two ways to start it. `run` goes through the shell, waits, and
// deletes its own stderr file so that folder listings show what the tool left. `spawn` forks and
// returns at once, so a test can overlap several runs, signal one or cap its file size; the pid
// must then go to `waitFor`. Pictures are compared as whole byte strings read back from disk.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Follows links, so a link whose target is gone counts as absent, as does a path that runs through
// a regular file.
bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

void writeFile(const std::string& path, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a tool started next can look at it. An existing file is replaced, not appended
    // to.
    std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder, without . and ..
std::set<std::string> listing(const std::string& dir) {
    // A set, so that tests can compare a whole folder with == whatever order readdir gives. A
    // folder that cannot be opened yields the same empty set as an empty one.
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(d)) {
            // Copied into a string because the entry's storage may be overwritten by the next
            // readdir.
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        closedir(d);
    }
    return names;
}

// Starts the tool with `args`, standard error into `errorFile`; a file-size
// limit in bytes when `fileLimit` is not 0.
pid_t spawn(const std::vector<std::string>& args, const std::string& errorFile,
            rlim_t fileLimit = 0) {
    const pid_t pid = fork();
    // The parent leaves here; everything below runs in the child alone.
    if (pid != 0) return pid;
    const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_WRONLY);
    // _exit, not exit: the child holds a copy of the test program's stdio buffers and exit
    // handlers, and running those would print pending test output twice.
    if (err < 0 || null < 0 || dup2(err, 2) < 0 || dup2(null, 1) < 0) _exit(127);
    // Set after the fork so that it binds the child and not the test program; resource limits
    // survive execv.
    if (fileLimit != 0) {
        const rlimit limit{fileLimit, fileLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    std::vector<char*> argv{const_cast<char*>(SNAPSHOT_TOOL)};
    // The pointers refer to the child's own copy of `args`, which lives until execv replaces the
    // process. execv does not change the strings, so casting away const is sound.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SNAPSHOT_TOOL, argv.data());
    // Reached only when execv failed, since on success it does not return.
    _exit(127);
}

// Gives the raw wait status, not an exit code: 0 means the process exited with 0, anything else
// needs WIFEXITED or WIFSIGNALED to read it.
int waitFor(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid ? status : -1;
}

// Every test gets a new, empty folder, which is what lets the tests state the exact set of files
// expected at the end.
class SnapshotTool : public ::testing::Test {
  protected:
    std::string dir;

    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "orbivane-snapshot-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer;
        // `dir` is set only once the folder exists.
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Runs the tool with these arguments (already shell-quoted where needed);
    // returns its exit status and keeps what it wrote to stderr. A run that
    // hangs fails with status 124 after a minute.
    int run(const std::string& arguments, std::string& errors) {
        const std::string errorFile = dir + "/stderr.txt";
        // `arguments` is pasted in unescaped, so a caller can pass quotes and even redirections
        // such as `>/dev/full`, while stderr still goes to the file named at the end.
        const std::string command = std::string("timeout 60 '") + SNAPSHOT_TOOL + "' " + arguments +
                                    " 2>'" + errorFile + "'";
        const int status = std::system(command.c_str());
        errors = readFile(errorFile);
        // Removed before returning, or it would show up in every later listing of the folder.
        std::remove(errorFile.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SnapshotTool, BadArgumentsExitWithStatus2AndOneLineAndWriteNothing) {
    // Each case is joined with a usable --output, so a bare `--seed` is followed by another option
    // instead of a value. Several values sit just past a limit: 4294967296 is 2^32, one more than
    // 32 unsigned bits hold, and 3.4028236e+38 lies above the largest float, about 3.40282347e+38.
    const char* const cases[] = {
        "--frobnicate 1",
        "stray",
        "--seed",
        "--seed --time 5",
        "--seed -1",
        "--seed 4294967296",
        "--seed 12abc",
        "--seed ''",
        "--time -1",
        "--time 86400001",
        "--time nan",
        "--time inf",
        "--time 5ms",
        "--size 0x10",
        "--size 10x0",
        "--size 8193x10",
        "--size 640",
        "--size 64x48x2",
        "--size -64x48",
        "--size 99999999999999999999x1",
        "--angles 1,2",
        "--angles 1,2,3,4",
        "--angles 1,,3",
        "--angles 1e39,0,0",
        "--angles a,b,c",
        "--distance 4.9",
        "--distance 1e39",
        "--distance",
        "--seed 1 --seed 1",
        "--output=",
        // Decimal only.
        "--time 0x1p-1000",
        "--time 0x10",
        "--distance 0x10",
        "--angles 0x1p3,0,0",
        "--angles 3.4028236e+38,0,0",
    };
    for (const char* arguments : cases) {
        SCOPED_TRACE(arguments);
        const std::string output = dir + "/out.png";
        std::string errors;
        EXPECT_EQ(run(std::string(arguments) + " --output '" + output + "'", errors), 2);
        EXPECT_FALSE(errors.empty());
        // The first newline must also be the last character: for "bad\n" both sides are 3. On
        // empty text both sides would wrap to npos and agree, hence the separate check for
        // emptiness above.
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
        EXPECT_FALSE(exists(output));
        EXPECT_FALSE(exists(output + ".tmp"));
    }
    // Catches a leftover under any name, not just the two tested in the loop.
    EXPECT_EQ(listing(dir), std::set<std::string>{});
}

TEST_F(SnapshotTool, ValidNumbersOfEveryFormAreAccepted) {
    const std::string reference = dir + "/seed7.png";
    std::string errors;
    // Fatal on failure, because every comparison below needs this picture.
    ASSERT_EQ(run("--seed 7 --time 500 --size 32x24 --output '" + reference + "'", errors), 0)
        << errors;
    const std::string image = readFile(reference);
    // The same picture however the numbers are written.
    const char* const cases[] = {
        "--seed 000000000000000000007 --time 500 --size 0000000000000000000000032x024",
        "--seed 7 --time 5e2 --size 32x24",
        "--seed 7 --time 500. --size 32x24 --angles 50,0,0 --distance 100",
        "--seed 7 --time +500.000 --size 32x24 --angles 5e1,-0,.0 --distance 1e2",
    };
    for (const char* arguments : cases) {
        SCOPED_TRACE(arguments);
        const std::string output = dir + "/out.png";
        ASSERT_EQ(run(std::string(arguments) + " --output '" + output + "'", errors), 0) << errors;
        EXPECT_EQ(readFile(output), image);
    }
    // The largest float as printed with 9 digits, and subnormal-range values.
    for (const char* arguments : {"--angles 3.40282347e+38,0,-3.40282347e+38",
                                  "--distance 3.40282347e+38", "--angles 1e-315,1e-400,0"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(
            run(std::string(arguments) + " --time 0 --size 8x8 --output '" + dir + "/other.png'",
                errors),
            0)
            << errors;
    }
}

TEST_F(SnapshotTool, TinyTimesEnd) {
    // Each used to step by (float)remaining == 0 for ever.
    for (const char* time : {"1e-300", "1e-40", "2e-37", "1.5e-37", "3e-38", "5e-324"}) {
        SCOPED_TRACE(time);
        const std::string output = dir + "/tiny.png";
        std::string errors;
        EXPECT_EQ(
            run(std::string("--seed 1 --time ") + time + " --size 16x16 --output '" + output + "'",
                errors),
            0)
            << errors;
        EXPECT_TRUE(exists(output));
    }
}

TEST_F(SnapshotTool, ParallelWritersLeaveOneWholeImage) {
    // Each writer's own picture, made alone first.
    constexpr int writers = 6;
    std::vector<std::string> pictures;
    // Large enough that a picture takes many writes.
    const std::vector<std::string> common = {"--time", "0", "--size", "1024x768"};
    for (int i = 0; i < writers; ++i) {
        std::vector<std::string> args = common;
        const std::string alone = dir + "/alone" + std::to_string(i) + ".png";
        args.insert(args.end(), {"--seed", std::to_string(i), "--output", alone});
        ASSERT_EQ(waitFor(spawn(args, dir + "/err-alone")), 0);
        pictures.push_back(readFile(alone));
        ASSERT_FALSE(pictures.back().empty());
    }
    const std::string shared = dir + "/shared.png";
    for (int round = 0; round < 3; ++round) {
        // All writers are started before any is waited for, so that their writes to the one output
        // overlap. Each has its own error file, since `spawn` truncates the file it is given.
        std::vector<pid_t> pids;
        for (int i = 0; i < writers; ++i) {
            std::vector<std::string> args = common;
            args.insert(args.end(), {"--seed", std::to_string(i), "--output", shared});
            pids.push_back(spawn(args, dir + "/err" + std::to_string(i)));
        }
        for (int i = 0; i < writers; ++i) {
            EXPECT_EQ(waitFor(pids[i]), 0) << readFile(dir + "/err" + std::to_string(i));
        }
        // Whole: byte for byte one writer's picture, never a mixture.
        const std::string image = readFile(shared);
        // Which writer finishes last is not fixed, so any of the six pictures will do. From the
        // second round on, the writers also replace an existing file.
        EXPECT_TRUE(std::find(pictures.begin(), pictures.end(), image) != pictures.end())
            << "round " << round << ": " << image.size() << " bytes";
    }
    for (const std::string& name : listing(dir)) {
        // rfind with position 0 can match only at the start, so this is a prefix test; "err"
        // covers both the "err-alone" file and the numbered ones.
        EXPECT_TRUE(name.rfind("alone", 0) == 0 || name.rfind("err", 0) == 0 ||
                    name == "shared.png")
            << "left behind: " << name;
    }
}

TEST_F(SnapshotTool, ExistingTemporaryNamesAreLeftAlone) {
    // What the tool once took as its temporary file: a user's file, a link
    // (whose target was written through) and a folder.
    const std::string target = dir + "/linked-target";
    writeFile(target, "the link's target");
    writeFile(dir + "/a.png.tmp", "a user's file");
    ASSERT_EQ(symlink(target.c_str(), (dir + "/b.png.tmp").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "/c.png.tmp").c_str(), 0755), 0);
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        SCOPED_TRACE(name);
        std::string errors;
        EXPECT_EQ(run("--seed 1 --time 0 --size 16x16 --output '" + dir + "/" + name + "'", errors),
                  0)
            << errors;
        // A PNG begins with the byte 0x89 and then these three letters.
        EXPECT_EQ(readFile(dir + "/" + name).substr(1, 3), "PNG");
    }
    EXPECT_EQ(readFile(dir + "/a.png.tmp"), "a user's file");
    EXPECT_EQ(readFile(target), "the link's target");
    struct stat info;
    // lstat looks at the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(lstat((dir + "/b.png.tmp").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat((dir + "/c.png.tmp").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Seven: the link's target, the three .tmp entries and the three pictures.
    EXPECT_EQ(listing(dir).size(), 7u) << "no other file left";
}

TEST_F(SnapshotTool, AnOutputNameAsLongAsNamesGoIsWritten) {
    // 255 bytes is the usual longest file name on Linux. At 251 a four-character suffix such as
    // .tmp still just fits; at 255 nothing can be added to the output's name.
    for (std::size_t length : {251u, 255u}) {
        const std::string output = dir + "/" + std::string(length - 4, 'n') + ".png";
        std::string errors;
        EXPECT_EQ(run("--seed 1 --time 0 --size 8x8 --output '" + output + "'", errors), 0)
            << errors;
        EXPECT_TRUE(exists(output)) << length;
    }
}

TEST_F(SnapshotTool, KilledWhileWritingLeavesTheOutputAsItWas) {
    const std::string output = dir + "/out.png";
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Written anew for each signal, so each pass starts from the same known contents.
        writeFile(output, "the old picture");
        // Big enough that encoding it takes a good part of a second.
        const pid_t pid =
            spawn({"--seed", "1", "--time", "0", "--size", "4096x4096", "--output", output},
                  dir + "/err");
        // Wait for the temporary file, then signal while it is written.
        bool writing = false;
        // Up to 60000 waits of a millisecond, so at least a minute before giving up.
        for (int i = 0; i < 60000 && !writing; ++i) {
            writing = listing(dir).size() > 2;  // more than err and out.png
            if (!writing) usleep(1000);
        }
        ASSERT_TRUE(writing) << "no temporary file appeared";
        ASSERT_EQ(kill(pid, signal), 0);
        const int status = waitFor(pid);
        // The process must die of the signal itself, not catch it and exit with a code. A tool
        // that finished before the signal arrived would fail here too.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "status " << status << ": " << readFile(dir + "/err");
        EXPECT_EQ(readFile(output), "the old picture");
        // The temporary file must be gone although the process was killed.
        EXPECT_EQ(listing(dir), (std::set<std::string>{"err", "out.png"}));
    }
}

TEST_F(SnapshotTool, AFileSizeLimitIsAnErrorThatLeavesTheOutputAsItWas) {
    const std::string output = dir + "/out.png";
    writeFile(output, "the old picture");
    // 1024 bytes is meant to be too little for the picture. The limit also applies to the error
    // file, so the message has to fit within it.
    const pid_t pid = spawn({"--seed", "1", "--time", "0", "--size", "256x256", "--output", output},
                            dir + "/err", 1024);
    const int status = waitFor(pid);
    const std::string errors = readFile(dir + "/err");
    // Going over the limit raises SIGXFSZ, which kills a process by default. A normal exit shows
    // that the tool got the failed write back as an error, whose system text is "File too large".
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(errors.find("cannot write " + output + ": File too large"), std::string::npos)
        << errors;
    EXPECT_EQ(readFile(output), "the old picture");
    EXPECT_EQ(listing(dir), (std::set<std::string>{"err", "out.png"}));
}

TEST_F(SnapshotTool, AFailedWriteOfTheUsageIsReported) {
    std::string errors;
    // Every write to /dev/full fails with "no space left", which makes the failure repeatable
    // without filling a disk.
    EXPECT_EQ(run("--help >/dev/full", errors), 1);
    EXPECT_EQ(errors,
              "orbivane-snapshot: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(run("--help >/dev/null", errors), 0);
    EXPECT_EQ(errors, "");
}

TEST_F(SnapshotTool, AnUnwritableOutputFailsAndLeavesNoFile) {
    // A path through a regular file, and a path that is a directory.
    const std::string file = dir + "/plain";
    std::ofstream(file) << "x";
    const std::string directory = dir + "/folder";
    ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
    // The first path fails because "plain" is not a folder, the second because its name is already
    // taken by one.
    for (const std::string& output : {file + "/out.png", directory}) {
        SCOPED_TRACE(output);
        std::string errors;
        const int status = run("--seed 1 --time 0 --size 32x24 --output '" + output + "'", errors);
        EXPECT_NE(status, 0);
        EXPECT_NE(status, 2) << "not an argument error";
        EXPECT_NE(errors.find(output), std::string::npos) << errors;
        EXPECT_FALSE(exists(output + ".tmp"));
    }
    // Exact, so a temporary file under any other name would show, and both obstacles must still be
    // there.
    EXPECT_EQ(listing(dir), (std::set<std::string>{"folder", "plain"}));
    struct stat info;
    ASSERT_EQ(stat(directory.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(SnapshotTool, TheSameArgumentsGiveTheSameBytes) {
    const std::string common = " --time 1500 --size 96x64 --angles 60,10,0 --distance 90";
    const std::string a = dir + "/a.png";
    const std::string b = dir + "/b.png";
    const std::string c = dir + "/c.png";
    std::string errors;
    ASSERT_EQ(run("--seed 5" + common + " --output '" + a + "'", errors), 0) << errors;
    // Uses the --name=value form where the run above uses a space, so equal bytes also show that
    // the two forms mean the same.
    ASSERT_EQ(run("--seed=5" + common + " --output='" + b + "'", errors), 0) << errors;
    ASSERT_EQ(run("--seed 6" + common + " --output '" + c + "'", errors), 0) << errors;
    const std::string image = readFile(a);
    EXPECT_EQ(image, readFile(b));
    EXPECT_NE(image, readFile(c)) << "another seed, another disc";

    // An 8-bit RGB PNG of the asked size.
    ASSERT_GT(image.size(), 33u);
    EXPECT_EQ(image.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(image.substr(12, 4), "IHDR");
    // Reads four bytes, highest first: 00 00 00 60 in hex gives 96. The casts keep a byte of 0x80
    // or more from being sign-extended over the others.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(image[at]) << 24) |
               (static_cast<unsigned char>(image[at + 1]) << 16) |
               (static_cast<unsigned char>(image[at + 2]) << 8) |
               static_cast<unsigned char>(image[at + 3]);
    };
    // The chunk's data starts at 8 + 4 + 4 = 16, with the width first and the height four bytes
    // on.
    EXPECT_EQ(be32(16), 96);
    EXPECT_EQ(be32(20), 64);
    EXPECT_EQ(image[24], 8) << "bit depth";
    EXPECT_EQ(image[25], 2) << "colour type RGB";
    EXPECT_FALSE(exists(a + ".tmp"));
}

}  // namespace
