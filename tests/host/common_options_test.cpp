/*
 * Runs readOption over a table of command lines and compares what it returns, the options it sets
 * and the error it writes. Each row becomes an argv behind a program name, with fresh options and
 * an empty error, so a field the option should not touch must still hold its default. A separate
 * test pins those defaults.
 */
#include "host/common_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/scene.h"

namespace {

TEST(CommonOptions, TheDefaultDelayIsTheScenesFrameInterval) {
    const CommonOptions options;
    EXPECT_EQ(options.delayMicroseconds, frameIntervalMicroseconds);
    // The literal is checked too: the line above would still pass if both values changed together.
    EXPECT_EQ(options.delayMicroseconds, 22200);
    EXPECT_FALSE(options.fps);
    EXPECT_FALSE(options.help);
}

TEST(CommonOptions, EachOptionTakesItsArgumentsOrSaysWhyNot) {
    struct Case {
        std::vector<const char*> args;  // argv[1] onwards; argv[1] is read
        int taken;
        long delay;
        bool fps;
        bool help;
        const char* error;
    };
    // taken is the number of arguments used, counting the option itself: 1 for a flag, 2 for a
    // delay with its value, 0 for an option that is not ours, -1 for a refusal. The delay range
    // ends at 2147483647, so 2147483648 is refused, and leading zeros are accepted: "0000040000"
    // gives 40000.
    const Case cases[] = {
        {{"-fps"}, 1, 22200, true, false, ""},
        {{"--fps", "-delay", "5"}, 1, 22200, true, false, ""},
        {{"-help"}, 1, 22200, false, true, ""},
        {{"--help"}, 1, 22200, false, true, ""},
        {{"-h"}, 1, 22200, false, true, ""},
        {{"-delay", "0"}, 2, 0, false, false, ""},
        {{"--delay", "5000000", "-fps"}, 2, 5000000, false, false, ""},
        {{"-delay", "0000040000"}, 2, 40000, false, false, ""},
        {{"-delay", "2147483647"}, 2, 2147483647, false, false, ""},
        // Not ours: 0 taken, nothing changed, no error.
        {{"-root"}, 0, 22200, false, false, ""},
        {{"-window-id", "0x10"}, 0, 22200, false, false, ""},
        {{"delay", "5"}, 0, 22200, false, false, ""},
        {{"---delay", "5"}, 0, 22200, false, false, ""},
        {{"-fpsx"}, 0, 22200, false, false, ""},
        {{"-"}, 0, 22200, false, false, ""},
        {{""}, 0, 22200, false, false, ""},
        // Ours, but refused.
        {{"-delay"}, -1, 22200, false, false, "-delay needs microseconds"},
        {{"--delay"}, -1, 22200, false, false, "--delay needs microseconds"},
        {{"-delay", "fast"}, -1, 22200, false, false, "bad delay fast"},
        {{"-delay", "-1"}, -1, 22200, false, false, "bad delay -1"},
        {{"-delay", "+5"}, -1, 22200, false, false, "bad delay +5"},
        {{"-delay", "0x10"}, -1, 22200, false, false, "bad delay 0x10"},
        {{"-delay", "1e3"}, -1, 22200, false, false, "bad delay 1e3"},
        {{"-delay", ""}, -1, 22200, false, false, "bad delay "},
        {{"-delay", "2147483648"}, -1, 22200, false, false, "bad delay 2147483648"},
        // A bad argument is shown escaped, on one line, as by every command line.
        {{"-delay", "5\x1b[2J"}, -1, 22200, false, false, "bad delay 5\\x1b[2J"},
        {{"-delay\n"}, 0, 22200, false, false, ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"host"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string name;
        // The joined arguments label a failure, since rows have no name.
        for (const char* a : c.args) name += std::string(a) + " ";
        CommonOptions options;
        std::string error;
        // Only the option at index 1 is read: with "--delay 5000000 -fps" the call takes 2 and fps
        // stays false.
        EXPECT_EQ(readOption(commonOptions(options), hostRules, static_cast<int>(argv.size()),
                             argv.data(), 1, error),
                  c.taken)
            << name;
        EXPECT_EQ(options.delayMicroseconds, c.delay) << name;
        EXPECT_EQ(options.fps, c.fps) << name;
        EXPECT_EQ(options.help, c.help) << name;
        EXPECT_EQ(error, c.error) << name;
    }
}

}  // namespace
