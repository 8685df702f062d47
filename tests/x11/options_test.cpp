/*
 * Checks how the host's command line and the value of XSCREENSAVER_WINDOW turn into options or a
 * one-line refusal. The value is handed to parseHostOptions as an argument, so the tests neither
 * read nor change the process's environment. A table covers the choice of window, the number
 * formats and the refusals; smaller tests cover the display name, the list-editing option that
 * excludes drawing options, and the help text. An accepted line is judged by its option fields, a
 * refused one by its exact error text.
 */
#include "x11/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows fill the members by position, and the last two have defaults so that most rows can stop at
// the error. A row that sets fps must therefore spell out visual as 0 first.
struct Case {
    std::vector<const char*> args;  // after the program name
    // Matters only when -root is in force: with -window, or with no option at all, the module
    // makes its own window. Unset and empty both leave -root meaning the real root.
    const char* screensaverWindow;  // $XSCREENSAVER_WINDOW, null when unset
    bool ok;
    WindowChoice window;
    // Ids are hexadecimal after 0x or 0X and decimal otherwise, so 010 is 10 and not octal 8. They
    // run from 1 to 0xFFFFFFFF; 4294967296, one more, is refused in either notation. It is 0 when
    // no foreign window is chosen.
    unsigned long id;
    // In microseconds, 22200 when no -delay is given. 0 is accepted, while -1 and 2147483648, one
    // past the largest 32-bit signed value, are refused.
    long delay;
    const char* error;  // what the refusal says, when !ok
    // 0 when no visual is given by number. A name such as best does not clear an earlier number:
    // 33 followed by best stays 33.
    unsigned long visual = 0;
    bool fps = false;
};

TEST(HostOptions, ArgumentsAndEnvironmentChooseWindowAndDelay) {
    const auto own = WindowChoice::own;
    const auto root = WindowChoice::root;
    const auto foreign = WindowChoice::foreign;
    // Of -root and -window the later one wins, but -window-id holds on either side of -root and
    // also beats the environment: the preview row gets 0x400E22, not 0x100. In refused rows the
    // window, id and delay are mere filler.
    const Case cases[] = {
        {{}, nullptr, true, own, 0, 22200, ""},
        {{"-window"}, "0x500", true, own, 0, 22200, ""},
        {{"-root"}, nullptr, true, root, 0, 22200, ""},
        {{"--root"}, nullptr, true, root, 0, 22200, ""},
        {{"-root"}, "", true, root, 0, 22200, ""},
        {{"-root"}, "0x4a0001f", true, foreign, 0x4a0001f, 22200, ""},
        {{"-root"}, "12345", true, foreign, 12345, 22200, ""},
        // The daemon's settings preview.
        {{"-root", "-fps", "--window-id", "0x400E22"},
         "0x100",
         true,
         foreign,
         0x400E22,
         22200,
         "",
         0,
         true},
        {{"-window-id", "0x400e22", "-root"}, nullptr, true, foreign, 0x400E22, 22200, ""},
        {{"-window-id", "4197922"}, nullptr, true, foreign, 4197922, 22200, ""},
        {{"-window-id", "010"}, nullptr, true, foreign, 10, 22200, ""},
        {{"-window-id", "0XFFFFFFFF"}, nullptr, true, foreign, 0xFFFFFFFFul, 22200, ""},
        {{"-root", "-window"}, "0x500", true, own, 0, 22200, ""},
        {{"-window", "-root"}, nullptr, true, root, 0, 22200, ""},
        {{"-delay", "0"}, nullptr, true, own, 0, 0, ""},
        {{"--delay", "5000000", "-root"}, nullptr, true, root, 0, 5000000, ""},
        {{"-visual", "default", "-install", "-mono", "--fps"},
         nullptr,
         true,
         own,
         0,
         22200,
         "",
         0,
         true},
        {{"-install", "-mono"}, nullptr, true, own, 0, 22200, ""},
        {{"-visual", "0x40"}, nullptr, true, own, 0, 22200, "", 0x40},
        {{"-visual", "33", "-visual", "best"}, nullptr, true, own, 0, 22200, "", 33},

        {{"-window-id", "0"}, nullptr, false, own, 0, 0, "bad window id 0"},
        {{"-window-id", "0x0"}, nullptr, false, own, 0, 0, "bad window id 0x0"},
        {{"-window-id", "0x"}, nullptr, false, own, 0, 0, "bad window id 0x"},
        {{"-window-id", "0x12g"}, nullptr, false, own, 0, 0, "bad window id 0x12g"},
        {{"-window-id", "junk"}, nullptr, false, own, 0, 0, "bad window id junk"},
        {{"-window-id", "-5"}, nullptr, false, own, 0, 0, "bad window id -5"},
        {{"-window-id", " 12"}, nullptr, false, own, 0, 0, "bad window id  12"},
        {{"-window-id", "0x100000000"}, nullptr, false, own, 0, 0, "bad window id 0x100000000"},
        {{"-window-id", "4294967296"}, nullptr, false, own, 0, 0, "bad window id 4294967296"},
        {{"-window-id"}, nullptr, false, own, 0, 0, "-window-id needs a window id"},
        {{"-root"}, "garbage", false, own, 0, 0, "bad window id in XSCREENSAVER_WINDOW: garbage"},
        {{"-delay", "fast"}, nullptr, false, own, 0, 0, "bad delay fast"},
        {{"-delay", "-1"}, nullptr, false, own, 0, 0, "bad delay -1"},
        {{"-delay", "2147483648"}, nullptr, false, own, 0, 0, "bad delay 2147483648"},
        {{"-delay"}, nullptr, false, own, 0, 0, "-delay needs microseconds"},
        {{"-visual"}, nullptr, false, own, 0, 0, "-visual needs a visual"},
        {{"-display"}, nullptr, false, own, 0, 0, "-display needs a display name"},
        {{"--display", ""}, nullptr, false, own, 0, 0, "bad display "},
        {{"-geometry", "100x100"}, nullptr, false, own, 0, 0, "unknown option -geometry"},
        {{"---root"}, nullptr, false, own, 0, 0, "unknown option ---root"},
        {{"root"}, nullptr, false, own, 0, 0, "unexpected argument root"},
        // Shown escaped, on one line, as by every command line.
        {{"-fps\n-root"}, nullptr, false, own, 0, 0, "unknown option -fps\\n-root"},
        {{"-window-id", "12\t"}, nullptr, false, own, 0, 0, "bad window id 12\\t"},
        {{"-root"}, "\x1b]0;", false, own, 0, 0, "bad window id in XSCREENSAVER_WINDOW: \\x1b]0;"},
    };
    for (const Case& c : cases) {
        // The parser expects the program name first, as main receives it, so a row's own arguments
        // start at index 1.
        std::vector<const char*> argv = {"orbivane"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string name;
        for (const char* a : c.args) name += std::string(a) + " ";
        // An empty variable still shows as "env=", which tells that row apart from one where it is
        // unset.
        name += c.screensaverWindow != nullptr ? std::string("env=") + c.screensaverWindow : "";

        // Unlike main's argv, the vector has no null pointer at its end, so the parser must stop
        // at the count. A lone -window-id gives a count of 2, and looking for its value at index 2
        // would read past the end.
        const ParsedOptions parsed =
            parseHostOptions(static_cast<int>(argv.size()), argv.data(), c.screensaverWindow);
        EXPECT_EQ(parsed.ok, c.ok) << name;
        // A refused row ends here, since its remaining members hold nothing worth comparing.
        if (!c.ok) {
            EXPECT_EQ(parsed.error, c.error) << name;
            continue;
        }
        EXPECT_EQ(parsed.options.window, c.window) << name;
        EXPECT_EQ(parsed.options.foreignWindow, c.id) << name;
        EXPECT_EQ(parsed.options.delayMicroseconds, c.delay) << name;
        EXPECT_EQ(parsed.options.visualId, c.visual) << name;
        EXPECT_EQ(parsed.options.fps, c.fps) << name;
        EXPECT_FALSE(parsed.options.help) << name;
        EXPECT_FALSE(parsed.options.addToXscreensaver) << name;
    }
}

TEST(HostOptions, DisplayIsTheOneGiven) {
    const char* argv[] = {"orbivane", "-root", "--display", "remote:1.0"};
    const ParsedOptions parsed = parseHostOptions(4, argv, nullptr);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.display, "remote:1.0");
    EXPECT_EQ(parsed.options.window, WindowChoice::root);
    // The same array with a count of 2 ends after -root, so --display is not seen and the name
    // stays empty.
    EXPECT_EQ(parseHostOptions(2, argv, nullptr).options.display, "");
}

// -add-to-xscreensaver draws nothing: every option that draws is refused
// beside it, before or after, and says which two.
TEST(HostOptions, AddToXscreensaverGoesWithNoDrawingOption) {
    // Options that take a value bring a valid one along, so the refusal can come only from the
    // combination.
    const std::vector<std::vector<const char*>> drawing = {
        {"-fps"},           {"--delay", "5"},     {"-root"},
        {"-window"},        {"-install"},         {"-window-id", "0x10"},
        {"-display", ":1"}, {"--visual", "best"}, {"-mono"}};
    for (const auto& option : drawing) {
        // When first is true the list option leads and the drawing option follows; otherwise the
        // order is reversed.
        for (bool first : {true, false}) {
            std::vector<const char*> argv = {"orbivane"};
            if (!first) argv.insert(argv.end(), option.begin(), option.end());
            argv.push_back("--add-to-xscreensaver");
            if (first) argv.insert(argv.end(), option.begin(), option.end());
            const ParsedOptions parsed =
                parseHostOptions(static_cast<int>(argv.size()), argv.data(), nullptr);
            // The message keeps the order and the dashes as typed and leaves out values: "--delay
            // and --add-to-xscreensaver", without the 5.
            const std::string two = first ? std::string("--add-to-xscreensaver and ") + option[0]
                                          : std::string(option[0]) + " and --add-to-xscreensaver";
            EXPECT_FALSE(parsed.ok) << two;
            EXPECT_EQ(parsed.error, two + " cannot be given together");
        }
    }
    // Giving the option twice is no conflict with itself, in either spelling.
    for (const char* option : {"-add-to-xscreensaver", "--add-to-xscreensaver"}) {
        const char* argv[] = {"orbivane", option, option};
        const ParsedOptions parsed = parseHostOptions(3, argv, nullptr);
        EXPECT_TRUE(parsed.ok && parsed.options.addToXscreensaver) << option;
    }
}

TEST(HostOptions, HelpAndVersionAreAskedForAndTheHelpNamesEveryOption) {
    for (const char* option : {"--help", "-h"}) {
        const char* argv[] = {"orbivane", option};
        EXPECT_TRUE(parseHostOptions(2, argv, nullptr).options.help) << option;
    }
    const char* argv[] = {"orbivane", "-version"};
    EXPECT_TRUE(parseHostOptions(2, argv, nullptr).options.version);
    // The usage line and the help body are searched as one text, so an option may be named in
    // either.
    const std::string help = std::string(hostUsage) + hostHelp;
    // The blank after "-window ", "-root " and "-h " matters: without it "-window-id" and "-help"
    // would satisfy the search for the shorter names. The signals are looked for as well as the
    // options.
    for (const char* option :
         {"-window ", "-root ", "-window-id ID", "-display NAME", "-delay MICROSECONDS", "-fps",
          "-visual VISUAL", "-install", "-mono", "-add-to-xscreensaver", "-help", "-h ", "-version",
          "SIGTERM", "SIGINT", "SIGHUP"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
