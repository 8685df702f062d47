/*
 * Runs Display against a scripted Win32 substitute: a case scripts what the system answers, calls
 * one of Display's methods, then compares the return value with the calls, requests and message
 * boxes that were recorded. The fixture resets the host before each test, and tests that play
 * several scripts in a row call resetHost between them so that the recordings of one do not count
 * in the next. The pixel format tests also pin the order of the steps, from loading OpenGL to
 * setting the format, and that a failing step stops those after it.
 */
#include "app/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host_fixture.h"

namespace {

using win32script::call;
using win32script::callsTo;

// An arbitrary non-null value: it only has to reappear unchanged in the recorded calls.
HDC testDc() {
    return reinterpret_cast<HDC>(std::uintptr_t(0x9990));
}

class DisplayTest : public HostTest {
  protected:
    // GoogleTest builds a new fixture for each test, so this starts fresh every time. resetHost
    // does not touch it, so inside one test it keeps its state across resets.
    Display display;
};

TEST_F(DisplayTest, AsksForADoubleBufferedRgbaWindowFormat) {
    EXPECT_TRUE(display.setupPixelFormat(testDc()));
    const auto asked = win32script::choosePixelFormatRequest();
    ASSERT_TRUE(asked.has_value());
    PIXELFORMATDESCRIPTOR expected;
    // The whole structure is compared with memcmp below, so fields not set here must hold 0 and
    // not stack contents.
    std::memset(&expected, 0, sizeof expected);
    expected.nSize = 40;
    expected.nVersion = 1;
    expected.dwFlags = 0x1425;
    expected.iPixelType = PFD_TYPE_RGBA;
    // A fresh display asks for 0 colour and 0 depth bits; every other field is 0.
    EXPECT_EQ(std::memcmp(&*asked, &expected, sizeof expected), 0);
    // The format is set as described, not as asked for.
    const PIXELFORMATDESCRIPTOR described = win32script::describedFormat();
    const auto set = win32script::setPixelFormatRequest();
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(std::memcmp(&*set, &described, sizeof described), 0);
    // One description is asked for, of format index 1, with the same 40 bytes as nSize above.
    EXPECT_EQ(callsTo("DescribePixelFormat"),
              std::vector<std::string>{call("DescribePixelFormat", testDc(), 1, 40)});
    EXPECT_TRUE(win32script::messageBoxes().empty());
}

TEST_F(DisplayTest, PixelFormatFailures) {
    // A failure to choose ends the set-up at once: one box without an owner, and neither a
    // description nor a setting follows.
    win32script::fail().choosePixelFormat = true;
    EXPECT_FALSE(display.setupPixelFormat(testDc()));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"ChoosePixelFormat failed|Error"});
    EXPECT_EQ(win32script::messageBoxes()[0].owner, nullptr);
    EXPECT_EQ(win32script::messageBoxes()[0].type, MB_OK);
    EXPECT_TRUE(callsTo("DescribePixelFormat").empty());
    EXPECT_TRUE(callsTo("SetPixelFormat").empty());

    // Clears the scripted choose failure and its box, so that the set-up gets as far as
    // SetPixelFormat and box 0 is the new one.
    resetHost();
    win32script::fail().setPixelFormat = true;
    EXPECT_FALSE(display.setupPixelFormat(testDc()));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"SetPixelFormat failed|Error"});
    EXPECT_EQ(win32script::messageBoxes()[0].owner, nullptr);
}

TEST_F(DisplayTest, OpenGLIsLoadedFromTheSystemFolderBeforeAFormatIsAskedFor) {
    EXPECT_TRUE(display.setupPixelFormat(testDc()));
    const std::vector<std::string> calls = win32script::calls();
    // Gives the position of the call in the log. A call that was not made gives calls.size(), so a
    // missing load cannot pass as the earlier one.
    const auto at = [&](const std::string& text) {
        return std::find(calls.begin(), calls.end(), text) - calls.begin();
    };
    const std::string load = call("LoadLibraryExA", "C:\\WINDOWS\\SYSTEM\\opengl32.dll", nullptr,
                                  LOAD_WITH_ALTERED_SEARCH_PATH);
    // GDI's own loading of opengl32.dll by its name then finds this one.
    EXPECT_LT(at(load), at(call("ChoosePixelFormat", testDc())));
    EXPECT_EQ(win32script::systemDllLoads("opengl32.dll"), 1);
}

TEST_F(DisplayTest, WithoutOpenGLNoFormatIsAskedFor) {
    // One missing routine counts as much as a missing library. Taking away the first and the last
    // one shows that the check runs over both ends of the list.
    const struct {
        const char* name;
        void (*script)();
    } cases[] = {
        {"no opengl32.dll", [] { win32script::removeSystemDll("opengl32.dll"); }},
        {"the first entry point missing",
         [] { win32script::removeSystemRoutine("opengl32.dll", "glBegin"); }},
        {"the last entry point missing",
         [] { win32script::removeSystemRoutine("opengl32.dll", "wglMakeCurrent"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        c.script();
        EXPECT_FALSE(display.setupPixelFormat(testDc()));
        // As when no format can be had.
        ASSERT_EQ(boxTexts(), std::vector<std::string>{"ChoosePixelFormat failed|Error"});
        EXPECT_EQ(win32script::messageBoxes()[0].owner, nullptr);
        EXPECT_EQ(win32script::messageBoxes()[0].type, MB_OK);
        // Nothing that would have GDI load an opengl32.dll of its own.
        for (const char* gdi : {"ChoosePixelFormat", "DescribePixelFormat", "SetPixelFormat"})
            EXPECT_TRUE(callsTo(gdi).empty()) << gdi;
        // With only a routine missing the library itself can still load, so 0 here means that no
        // load is left held after the refusal.
        EXPECT_EQ(win32script::systemDllLoads("opengl32.dll"), 0);
    }
}

TEST_F(DisplayTest, RestoreModeAlwaysSucceeds) {
    // The system refuses the change, yet restoreMode reports success; its result tells nothing
    // about the display. A null mode with flags 0 asks for the mode stored in the registry.
    win32script::queueChangeDisplayResults({DISP_CHANGE_FAILED});
    EXPECT_TRUE(display.restoreMode());
    EXPECT_EQ(win32script::calls(),
              std::vector<std::string>{call("ChangeDisplaySettingsA", nullptr, 0)});
}

TEST_F(DisplayTest, UnlistedModeChangesNothing) {
    // A focus window that is not null lets the owner check below tell a box owned by it from one
    // without an owner.
    HWND focus = win32script::makeForeignWindow(RECT{0, 0, 10, 10});
    win32script::setFocusWindow(focus);
    // 800x600x16 shares its size with one entry and its depth with the other, so a match on only
    // part of the mode would be caught.
    win32script::setDisplayModes({{640, 480, 16}, {800, 600, 32}});
    EXPECT_FALSE(display.changeMode(800, 600, 16, 0, 24, 0));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"ChangeResolution Error - no mode exists|"
                                                   "ChangeResolution Error - first error"});
    EXPECT_EQ(win32script::messageBoxes()[0].owner, focus);
    EXPECT_EQ(win32script::messageBoxes()[0].type, MB_ICONERROR);
    EXPECT_TRUE(win32script::changeDisplayRequests().empty());
    // Every listed mode and the failing call after them were looked at.
    EXPECT_EQ(callsTo("EnumDisplaySettingsA").size(), 3u);
}

// The first attempt's answer only decides whether a warning is shown; the second's decides the
// result and the error box. FAILED then SUCCESSFUL therefore gives true with one warning, while
// SUCCESSFUL then BADMODE gives false.
TEST_F(DisplayTest, SecondAttemptDecides) {
    const struct {
        LONG first;
        LONG second;
        std::vector<std::string> boxes;
        bool result;
    } cases[] = {
        {DISP_CHANGE_SUCCESSFUL, DISP_CHANGE_SUCCESSFUL, {}, true},
        {DISP_CHANGE_FAILED,
         DISP_CHANGE_SUCCESSFUL,
         {"first switch attenpt failure|Warning"},
         true},
        {DISP_CHANGE_SUCCESSFUL,
         DISP_CHANGE_RESTART,
         {"You must change your desktop to a higher color depth (16 - 32 bit) then restart|"
          "Win95/non-16bit color Init Error"},
         false},
        {DISP_CHANGE_SUCCESSFUL,
         DISP_CHANGE_BADMODE,
         {"The display does not support that mode|ChangeResolution Error - Bad mode"},
         false},
        {DISP_CHANGE_FAILED,
         DISP_CHANGE_FAILED,
         {"first switch attenpt failure|Warning",
          "The display driver could not change the mode|ChangeResolution Error - Change failed"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        resetHost();
        // A new object for each row, because a mode kept by a successful row would still be there
        // in the failing rows, which expect 0 bits.
        Display d;
        win32script::setDisplayModes({{640, 480, 16}, {1024, 768, 272}});
        win32script::queueChangeDisplayResults({c.first, c.second});
        EXPECT_EQ(d.changeMode(1024, 768, 272, 5, 0x118, 6), c.result);
        EXPECT_EQ(boxTexts(), c.boxes);
        // Two requests are made in every row, even when the first one succeeds.
        ASSERT_EQ(win32script::changeDisplayRequests().size(), 2u);
        const DEVMODEA& second = win32script::changeDisplayRequests()[1];
        EXPECT_EQ(second.dmPelsWidth, 1024u);
        EXPECT_EQ(second.dmPelsHeight, 768u);
        EXPECT_EQ(second.dmBitsPerPel, 272u);
        // After a refused first attempt, the second names depth, width and height and no other
        // field.
        if (c.first != DISP_CHANGE_SUCCESSFUL) {
            EXPECT_EQ(second.dmFields, DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT);
        }
        // Cuts the recorded text of the first attempt at its last comma, which leaves the final
        // argument, the flags.
        EXPECT_EQ(callsTo("ChangeDisplaySettingsA")[0].substr(
                      callsTo("ChangeDisplaySettingsA")[0].rfind(',')),
                  ",4)");
        // The record is kept only on success; the pixel format asks for its low bytes.
        d.setupPixelFormat(testDc());
        const auto asked = win32script::choosePixelFormatRequest();
        ASSERT_TRUE(asked.has_value());
        // Both values are wider than the descriptor's byte fields: 0x118 leaves 0x18 for colour,
        // and 272, which is 0x110, leaves 0x10 for depth. After a failed change both stay 0, as on
        // a fresh display.
        EXPECT_EQ(asked->cColorBits, c.result ? 0x18 : 0);
        EXPECT_EQ(asked->cDepthBits, c.result ? 0x10 : 0);
    }
}

}  // namespace
