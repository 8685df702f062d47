/*
 * Feeds made-up command lines to readOptions and checks whether each is accepted and the exact
 * error text. Each case builds its own argument list and an option table bound to fresh variables,
 * so nothing carries over from one case to the next. The first test also compares the values read,
 * under two sets of rules; the second gives options modes and checks which may appear together.
 */
#include "host/option_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The delay starts at -1, which no accepted value can equal, so a case that never sets it differs
// from one that reads 0.
struct Read {
    bool fps = false;
    long delay = -1;
    bool help = false;
};

// One table under both kinds of rules: the hosts' (repeats count again, a
// value may look like an option) and the snapshot tool's (=VALUE, once each,
// "--..." is no value).
TEST(OptionReader, ReadsEveryCommandLineAlike) {
    // Only the loose rules have a second message, for arguments without a dash: "fps" gives "stray
    // fps" there, but "unknown fps" under the strict rules.
    OptionRules loose = {"unknown {value}", "stray {value}"};
    OptionRules strict = {"unknown {value}"};
    strict.twice = "{option} given twice";
    strict.joinedValue = true;
    strict.dashedValueIsMissing = true;
    struct Case {
        // A reference, because the loop tells the two sets of rules apart by address when it
        // labels a failure.
        const OptionRules& rules;
        std::vector<const char*> args;
        const char* error;  // "" when read
        Read want;
    };
    // Repeats overwrite under the loose rules: 7 and then 0009 leave 9, read as decimal despite
    // the zeros. The limit is inclusive, so 1000 passes and 1001 is refused. Help ends the
    // reading, so the unknown option after it goes unnoticed. Under the strict rules only a double
    // dash marks a value as missing; "-fps" is taken as the delay and refused as a bad number.
    const Case cases[] = {
        {loose, {}, "", {}},
        {loose, {"-fps"}, "", {true, -1, false}},
        {loose, {"--fps", "-delay", "5"}, "", {true, 5, false}},
        {loose, {"--delay", "7", "-delay", "0009"}, "", {false, 9, false}},
        {loose, {"-delay", "1000"}, "", {false, 1000, false}},
        {loose, {"-help", "-bogus"}, "", {false, -1, true}},
        {loose, {"---fps"}, "unknown ---fps", {}},
        {loose, {"-"}, "unknown -", {}},
        {loose, {"--"}, "unknown --", {}},
        {loose, {"-fpsx"}, "unknown -fpsx", {}},
        {loose, {"-bogus", "--help"}, "unknown -bogus", {}},
        {loose, {"fps"}, "stray fps", {}},
        {loose, {""}, "stray ", {}},
        {loose, {"-delay"}, "-delay needs a number", {}},
        {loose, {"--delay"}, "--delay needs a number", {}},
        {loose, {"-delay", "x"}, "bad delay x", {}},
        {loose, {"-delay", "1001"}, "bad delay 1001", {}},
        {loose, {"-delay", "-5"}, "bad delay -5", {}},
        {loose, {"-delay", "--fps"}, "bad delay --fps", {}},
        {loose, {"-delay=5"}, "unknown -delay=5", {}},
        {loose, {"-fps\n"}, "unknown -fps\\n", {}},
        {loose, {"-delay", "5\x1b[2J"}, "bad delay 5\\x1b[2J", {}},
        {strict, {"--delay=5", "-fps"}, "", {true, 5, false}},
        {strict, {"-delay=6"}, "", {false, 6, false}},
        {strict, {"--delay", "7"}, "", {false, 7, false}},
        {strict, {"--delay="}, "bad delay ", {}},
        {strict, {"--delay=\t"}, "bad delay \\t", {}},
        {strict, {"--fps=1"}, "unknown --fps=1", {}},
        {strict, {"--delay", "--fps"}, "--delay needs a number", {}},
        {strict, {"-delay", "-fps"}, "bad delay -fps", {}},
        {strict, {"-delay", "1", "--delay=2"}, "--delay given twice", {}},
        {strict, {"-fps", "-fps"}, "-fps given twice", {}},
        {strict, {"fps"}, "unknown fps", {}},
    };
    for (const Case& c : cases) {
        // The first entry stands for the program's name and is not read as an option. No null ends
        // the list, so the count passed is its only bound.
        std::vector<const char*> argv = {"program"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string name = &c.rules == &strict ? "strict: " : "loose: ";
        for (const char* a : c.args) name += std::string(a) + " ";
        // Must exist before the table, whose options write into its fields.
        Read got;
        const std::vector<Option> table = {
            flagOption("fps", got.fps),
            stopOption("help", got.help),
            valueOption("delay", wholeNumber(got.delay, 1000), "{option} needs a number",
                        "bad delay {value}"),
        };
        std::string error;
        const bool ok =
            readOptions(table, c.rules, static_cast<int>(argv.size()), argv.data(), error);
        EXPECT_EQ(ok, *c.error == '\0') << name;
        EXPECT_EQ(error, c.error) << name;
        // After a refusal the fields are not compared, since options ahead of the bad one may
        // already have been stored.
        if (!ok) continue;
        EXPECT_EQ(got.fps, c.want.fps) << name;
        EXPECT_EQ(got.delay, c.want.delay) << name;
        EXPECT_EQ(got.help, c.want.help) << name;
    }
}

// Options of two modes are refused together, in either order and as
// given; an option of no mode fits both; a stop ends the reading first.
TEST(OptionReader, OptionsOfTwoModesAreRefusedTogether) {
    OptionRules rules = {"unknown {value}"};
    rules.joinedValue = true;
    struct Case {
        std::vector<const char*> args;
        const char* error;  // "" when read
    };
    // The message names the first option of the earlier mode, without its value: "--delay=5 -fps
    // --list" blames --delay, not -fps.
    const Case cases[] = {
        {{"-list", "-fps"}, "-list and -fps cannot be given together"},
        {{"--delay=5", "-fps", "--list"}, "--delay and --list cannot be given together"},
        {{"--fps", "-delay", "5", "-fps"}, ""},
        {{"-list", "-list", "-quiet"}, ""},
        {{"-quiet", "-list", "-quiet"}, ""},
        {{"-list", "--help", "-fps"}, ""},
        {{"-list", "-fps", "--help"}, "-list and -fps cannot be given together"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"program"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string name;
        for (const char* a : c.args) name += std::string(a) + " ";
        bool fps = false, list = false, quiet = false, help = false;
        long delay = 0;
        // The delay's messages can be empty because the only value given, 5, is within the limit
        // of 9.
        std::vector<Option> table = inMode(
            {flagOption("fps", fps), valueOption("delay", wholeNumber(delay, 9), "", "")}, "draw");
        Option listing = flagOption("list", list);
        // Set before the push, which stores a copy.
        listing.mode = "list";
        table.push_back(listing);
        table.push_back(flagOption("quiet", quiet));
        table.push_back(stopOption("help", help));
        std::string error;
        const bool ok =
            readOptions(table, rules, static_cast<int>(argv.size()), argv.data(), error);
        EXPECT_EQ(ok, *c.error == '\0') << name;
        EXPECT_EQ(error, c.error) << name;
    }
}

}  // namespace
