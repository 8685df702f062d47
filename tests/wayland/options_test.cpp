/*
 * Runs argument lists through the Wayland option parser and checks the role and common options of
 * accepted ones and the error text of refused ones. Both tests go through one helper that puts the
 * program name in front, so each list holds just what follows it on a command line.
 */
#include "wayland/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ParsedWaylandOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "orbivane-wayland");
    // Unlike main's argv, this array has no closing null pointer, so the count alone marks its
    // end; an empty list gives a count of 1.
    return parseWaylandOptions(static_cast<int>(args.size()), args.data());
}

TEST(WaylandOptions, RoleAndCommonOptions) {
    struct Case {
        std::vector<const char*> args;
        WaylandRole role;
        long delay;
        bool fps;
        bool help;
    };
    // Read from a default-constructed object, so the table follows a changed default.
    const long standard = CommonOptions().delayMicroseconds;
    const Case cases[] = {
        {{}, WaylandRole::saver, standard, false, false},
        {{"--background"}, WaylandRole::background, standard, false, false},
        {{"-window"}, WaylandRole::window, standard, false, false},
        {{"--window", "-window"}, WaylandRole::window, standard, false, false},
        {{"-delay", "5000", "--window", "-fps"}, WaylandRole::window, 5000, true, false},
        {{"--help"}, WaylandRole::saver, standard, false, true},
    };
    for (const Case& c : cases) {
        const ParsedWaylandOptions parsed = parse(c.args);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.options.role, c.role);
        EXPECT_EQ(parsed.options.common.delayMicroseconds, c.delay);
        EXPECT_EQ(parsed.options.common.fps, c.fps);
        EXPECT_EQ(parsed.options.common.help, c.help);
    }
}

TEST(WaylandOptions, RefusedWithTheReason) {
    const std::vector<std::vector<const char*>> refused = {{"--root"},         {"background"},
                                                           {"---window"},      {"-delay"},
                                                           {"-delay", "soon"}, {"--window", "x"}};
    for (const auto& args : refused) {
        const ParsedWaylandOptions parsed = parse(args);
        // Labelling by args[0] needs every list to be non-empty.
        EXPECT_FALSE(parsed.ok) << args[0];
        EXPECT_FALSE(parsed.error.empty()) << args[0];
    }
    EXPECT_EQ(parse({"--root"}).error, "unknown option --root");
    // Two roles, whichever first.
    EXPECT_EQ(parse({"--window", "-fps", "-background"}).error,
              "--window and -background cannot be given together");
    EXPECT_EQ(parse({"--background", "--window"}).error,
              "--background and --window cannot be given together");
    // The carriage return, byte 13, must come back as the four visible characters \x0d.
    EXPECT_EQ(parse({"--root\r"}).error, "unknown option --root\\x0d");
}

}  // namespace
