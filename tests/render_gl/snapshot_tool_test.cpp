// orbivane-snapshot run as a program: argument errors, failed writes and
// repeatable output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class SnapshotTool : public ::testing::Test {
  protected:
    std::string dir;

    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "orbivane-snapshot-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Runs the tool with these arguments (already shell-quoted where needed);
    // returns its exit status and keeps what it wrote to stderr.
    int run(const std::string& arguments, std::string& errors) {
        const std::string errorFile = dir + "/stderr.txt";
        const std::string command =
            std::string("'") + SNAPSHOT_TOOL + "' " + arguments + " 2>'" + errorFile + "'";
        const int status = std::system(command.c_str());
        errors = readFile(errorFile);
        std::remove(errorFile.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SnapshotTool, BadArgumentsExitWithStatus2AndOneLineAndWriteNothing) {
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
    };
    for (const char* arguments : cases) {
        SCOPED_TRACE(arguments);
        const std::string output = dir + "/out.png";
        std::string errors;
        EXPECT_EQ(run(std::string(arguments) + " --output '" + output + "'", errors), 2);
        EXPECT_FALSE(errors.empty());
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
        EXPECT_FALSE(exists(output));
        EXPECT_FALSE(exists(output + ".tmp"));
    }
}

TEST_F(SnapshotTool, AnUnwritableOutputFailsAndLeavesNoFile) {
    // A path through a regular file, and a path that is a directory.
    const std::string file = dir + "/plain";
    std::ofstream(file) << "x";
    const std::string directory = dir + "/folder";
    ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
    for (const std::string& output : {file + "/out.png", directory}) {
        SCOPED_TRACE(output);
        std::string errors;
        const int status = run("--seed 1 --time 0 --size 32x24 --output '" + output + "'", errors);
        EXPECT_NE(status, 0);
        EXPECT_NE(status, 2) << "not an argument error";
        EXPECT_NE(errors.find(output), std::string::npos) << errors;
        EXPECT_FALSE(exists(output + ".tmp"));
    }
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
    ASSERT_EQ(run("--seed=5" + common + " --output='" + b + "'", errors), 0) << errors;
    ASSERT_EQ(run("--seed 6" + common + " --output '" + c + "'", errors), 0) << errors;
    const std::string image = readFile(a);
    EXPECT_EQ(image, readFile(b));
    EXPECT_NE(image, readFile(c)) << "another seed, another disc";

    // An 8-bit RGB PNG of the asked size.
    ASSERT_GT(image.size(), 33u);
    EXPECT_EQ(image.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(image.substr(12, 4), "IHDR");
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(image[at]) << 24) |
               (static_cast<unsigned char>(image[at + 1]) << 16) |
               (static_cast<unsigned char>(image[at + 2]) << 8) |
               static_cast<unsigned char>(image[at + 3]);
    };
    EXPECT_EQ(be32(16), 96);
    EXPECT_EQ(be32(20), 64);
    EXPECT_EQ(image[24], 8) << "bit depth";
    EXPECT_EQ(image[25], 2) << "colour type RGB";
    EXPECT_FALSE(exists(a + ".tmp"));
}

}  // namespace
