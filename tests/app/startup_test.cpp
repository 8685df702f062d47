#include "app/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/host_state.h"
#include "app/window_proc.h"
#include "host_fixture.h"

namespace {

using win32script::call;
using win32script::callsTo;

// These constants have the form that boxTexts returns, text and caption joined by a bar. They are
// compared letter by letter, so their spelling must match the program's exactly.
const char configureText[] =
    "Sorry, This version of Orbivane does not yet have a Configuration Dialog|Feture Needs "
    "Implamenting";
const char noParent[] = "Parent Wnd could not be found|Error";
const char noHandle[] = "no window handle passed to app|Error";
const char noRect[] = "Parent Rect could not be found|Error";
const char noWindow[] = "No Window Available For Rendering|Error";

// Password changes asked of the system's router.
int changesAsked = 0;
DWORD WINAPI changePassword(LPCSTR, HWND, DWORD, DWORD) {
    ++changesAsked;
    return 0;
}

// Windows of the desktop every case starts with, and the password router.
struct Desktop {
    // Owns the message boxes the program shows at startup; foreground is the fallback when the
    // command line names no usable window.
    HWND focus;
    HWND foreground;
    HWND parent;
};

Desktop makeDesktop() {
    Desktop d;
    d.focus = win32script::makeForeignWindow(RECT{0, 0, 100, 100});
    d.foreground = win32script::makeForeignWindow(RECT{0, 0, 800, 600});
    d.parent = win32script::makeForeignWindow(RECT{10, 20, 210, 170});
    win32script::setFocusWindow(d.focus);
    win32script::setForegroundWindow(d.foreground);
    win32script::provideModule("C:\\WINDOWS\\SYSTEM\\MPR.DLL",
                               {{"PwdChangePasswordA", win32script::routine(changePassword)}});
    changesAsked = 0;
    return d;
}

// "%parent%" in a command line stands for the parent window's handle.
std::string withParent(std::string commandLine, HWND parent) {
    const std::size_t at = commandLine.find("%parent%");
    // 8 is the length of "%parent%". A line without the placeholder comes back unchanged.
    if (at != std::string::npos) commandLine.replace(at, 8, decimal(parent));
    return commandLine;
}

// The window the rendering window was made a child of (null for none).
HWND renderingParent() {
    const std::vector<HWND> made = win32script::createdWindows();
    // Null can mean that no window was made or that it has no parent, so callers that expect null
    // accept both.
    return made.empty() ? nullptr : win32script::windowInfo(made.back()).parent;
}

class Startup : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        desktop = makeDesktop();
        // Ends the message loop at its first wait. Tests that need more turns, or that reset the
        // host and then enter the loop, arm it again.
        quitAtWait(1);
    }
    int run(const std::string& commandLine) {
        // The temporary string lives until runOrbivane has returned, so the pointer stays valid
        // for the whole run.
        return runOrbivane(testInstance(), withParent(commandLine, desktop.parent).c_str());
    }
    Desktop desktop{};
};

TEST_F(Startup, MessagesAndExitCodes) {
    const struct {
        const char* commandLine;
        void (*script)();
        std::vector<std::string> boxes;
        int exitCode;
    } cases[] = {
        {"/c", nullptr, {configureText}, 1},
        {"/c:77", nullptr, {configureText}, 1},
        {"/x", nullptr, {configureText}, 1},
        {"foo", nullptr, {configureText}, 1},
        {"/", nullptr, {configureText}, 1},
        {"", nullptr, {}, 1},
        {"/s", nullptr, {}, 1},
        {"/p %parent%", nullptr, {}, 1},
        {"/p", nullptr, {noParent}, 1},
        {"/p zz", nullptr, {noHandle}, 1},
        {"/p ", nullptr, {noHandle}, 1},
        // A number that names no window falls back without a word.
        {"/p 4660", nullptr, {}, 1},
        {"/p 0x10000000000000000", nullptr, {}, 1},
        {"/p %parent%", [] { win32script::fail().getWindowRect = true; }, {noRect}, 1},
        {"/p", [] { win32script::setForegroundWindow(nullptr); }, {noParent, noRect, noWindow}, 0},
        {"", [] { win32script::fail().createWindow = true; }, {noWindow}, 0},
        {"/p %parent%", [] { win32script::fail().createWindow = true; }, {noWindow}, 0},
        {"/a", nullptr, {}, 1},
        {"/a %parent%", nullptr, {}, 1},
        {"/a zz", nullptr, {noHandle}, 1},
        // A handle is looked for after the switch's two characters, in both modes alike.
        {"/a ", nullptr, {noHandle}, 1},
        {"", [] { win32script::fail().registerClass = true; }, {}, 0},
        // The one-shot modes need no window class.
        {"/c", [] { win32script::fail().registerClass = true; }, {configureText}, 1},
        {"/a", [] { win32script::fail().registerClass = true; }, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("command line \"") + c.commandLine + "\"");
        resetHost();
        desktop = makeDesktop();
        quitAtWait(1);
        if (c.script) c.script();
        EXPECT_EQ(run(c.commandLine), c.exitCode);
        EXPECT_EQ(boxTexts(), c.boxes);
        for (const auto& box : win32script::messageBoxes()) {
            EXPECT_EQ(box.owner, desktop.focus);
            EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
        }
    }
}

TEST_F(Startup, WindowClass) {
    run("");
    const auto cls = win32script::registeredClass("Orbivane");
    ASSERT_TRUE(cls.has_value());
    EXPECT_EQ(cls->style, 0x23u);
    EXPECT_EQ(cls->lpfnWndProc, &windowProc);
    EXPECT_EQ(cls->cbClsExtra, 0);
    EXPECT_EQ(cls->cbWndExtra, 0);
    EXPECT_EQ(cls->hInstance, testInstance());
    // The icon group by its number, so the class really carries the icon.
    EXPECT_EQ(cls->hIcon, win32script::iconFor(testInstance(), 101));
    EXPECT_NE(cls->hIcon, nullptr);
    EXPECT_NE(cls->hCursor, nullptr);
    EXPECT_EQ(cls->hbrBackground, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(cls->lpszMenuName, nullptr);
    EXPECT_EQ(callsTo("LoadCursorA"),
              std::vector<std::string>{call("LoadCursorA", nullptr, 32512)});
}

// Registration comes first, so its failure must leave the process priority untouched and create
// nothing.
TEST_F(Startup, NoClassNoPriorityChange) {
    win32script::fail().registerClass = true;
    EXPECT_EQ(run(""), 0);
    EXPECT_TRUE(callsTo("SetPriorityClass").empty());
    EXPECT_TRUE(win32script::createdWindows().empty());
}

TEST_F(Startup, OneShotModesStayAtHighPriority) {
    for (const char* commandLine : {"/c", "/a"}) {
        resetHost();
        makeDesktop();
        run(commandLine);
        EXPECT_EQ(callsTo("SetPriorityClass"),
                  std::vector<std::string>{
                      call("SetPriorityClass", GetCurrentProcess(), HIGH_PRIORITY_CLASS)})
            << commandLine;
        EXPECT_TRUE(win32script::createdWindows().empty()) << commandLine;
        // Nor do they register the class, which only a window needs.
        EXPECT_TRUE(callsTo("RegisterClassA").empty()) << commandLine;
        EXPECT_EQ(changesAsked, commandLine[1] == 'a' ? 1 : 0) << commandLine;
    }
}

std::vector<DWORD> priorities() {
    std::vector<DWORD> seen;
    for (const std::string& c : callsTo("SetPriorityClass")) {
        // Takes the second argument from the logged text. The number starts after the first comma,
        // and stoul stops at the closing bracket, so ",128)" gives 128.
        seen.push_back(static_cast<DWORD>(std::stoul(c.substr(c.find(',') + 1))));
    }
    return seen;
}

TEST_F(Startup, SaverModeOnThe95Line) {
    win32script::setScreenSize(800, 600);
    // Two updates fit in before the third wait ends the loop. That gives the priority list below:
    // high and idle from the start, then normal and idle twice.
    quitAtWait(3);
    EXPECT_EQ(run(""), 1);

    // The size of OSVERSIONINFOA: five 32-bit fields and 128 characters, 20 + 128 = 148.
    // GetVersionExA needs it filled in before the call.
    EXPECT_EQ(win32script::versionInfoSizeSeen(), 148u);
    EXPECT_FALSE(isWindowsNT);
    EXPECT_TRUE(usePassword);
    EXPECT_TRUE(interactive);
    EXPECT_EQ(runMode, saver);
    EXPECT_EQ(screenWidth, 800);
    EXPECT_EQ(screenHeight, 600);
    ASSERT_EQ(win32script::createdWindows().size(), 1u);
    HWND window = win32script::createdWindows()[0];
    EXPECT_EQ(mainWindow, window);
    // The record can still be read although the window was destroyed during the run; its alive
    // flag is checked at the end.
    const win32script::WindowInfo& info = win32script::windowInfo(window);
    EXPECT_EQ(info.exStyle, WS_EX_APPWINDOW | WS_EX_TOPMOST);
    EXPECT_EQ(info.style, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    EXPECT_EQ(info.className, "Orbivane");
    EXPECT_EQ(info.caption, "Orbivane");
    EXPECT_EQ(info.rect.right, 800);
    EXPECT_EQ(info.rect.bottom, 600);
    EXPECT_EQ(info.parent, nullptr);
    EXPECT_EQ(info.instance, testInstance());

    // The cursor stays hidden; the running flag is set, then cleared at the end.
    EXPECT_EQ(win32script::cursorCount(), -1);
    // The second argument is the new state of the flag, 1 on entry and 0 on the way out. Without
    // the second call the system would still take the saver to be running.
    EXPECT_EQ(callsTo("SystemParametersInfoA"),
              (std::vector<std::string>{call("SystemParametersInfoA", 0x61, 1, 0),
                                        call("SystemParametersInfoA", 0x61, 0, 0)}));
    EXPECT_FALSE(win32script::screenSaverRunning());
    // High through creation and the first paint; then idle, normal for each update.
    EXPECT_EQ(priorities(), (std::vector<DWORD>{HIGH_PRIORITY_CLASS, IDLE_PRIORITY_CLASS,
                                                NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS,
                                                NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS}));
    // Shown maximised and painted once before the loop; ended destroyed.
    const std::vector<std::string>& log = win32script::calls();
    const auto show =
        std::find(log.begin(), log.end(), call("ShowWindow", window, SW_SHOWMAXIMIZED));
    // Compared by prefix, since the test does not know the device context in the arguments; rfind
    // from position 0 matches only at the start.
    const auto firstSwap = std::find_if(log.begin(), log.end(), [](const std::string& c) {
        return c.rfind("SwapBuffers(", 0) == 0;
    });
    const auto firstPeek = std::find_if(log.begin(), log.end(), [](const std::string& c) {
        return c.rfind("PeekMessageA(", 0) == 0;
    });
    // If the show or the swap is missing, its search gives end(), which is not less than what
    // follows, so the check fails then too.
    EXPECT_TRUE(show < firstSwap && firstSwap < firstPeek);
    EXPECT_FALSE(win32script::windowInfo(window).alive);
    EXPECT_TRUE(win32script::liveContexts().empty());
}

TEST_F(Startup, SaverModeOrderOfCursorAndFlag) {
    run("");
    const std::vector<std::string>& log = win32script::calls();
    // Gives the index of the first call with this name. The added bracket keeps a name from
    // matching a longer one that begins the same way.
    auto at = [&](const std::string& name) {
        return std::find_if(log.begin(), log.end(),
                            [&](const std::string& c) { return c.rfind(name + "(", 0) == 0; }) -
               log.begin();
    };
    // The steps form a chain: version, screen size, window, cursor, running flag. The window is
    // created with the size read before it.
    EXPECT_LT(at("GetVersionExA"), at("GetSystemMetrics"));
    EXPECT_LT(at("GetSystemMetrics"), at("CreateWindowExA"));
    EXPECT_LT(at("CreateWindowExA"), at("ShowCursor"));
    EXPECT_LT(at("ShowCursor"), at("SystemParametersInfoA"));
}

// On this platform the program turns its own password check off, in contrast to the 95 line above,
// where usePassword stays true.
TEST_F(Startup, SaverModeOnTheNtLine) {
    win32script::setPlatform(VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(run("/S"), 1);
    EXPECT_TRUE(isWindowsNT);
    EXPECT_FALSE(usePassword);
}

// The flag is set even when no window came into being, so the early exit has to clear it as well.
// The message loop must not be entered.
TEST_F(Startup, SaverWithoutWindowClearsTheFlagAgain) {
    win32script::fail().createWindow = true;
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(callsTo("SystemParametersInfoA"),
              (std::vector<std::string>{call("SystemParametersInfoA", 0x61, 1, 0),
                                        call("SystemParametersInfoA", 0x61, 0, 0)}));
    EXPECT_FALSE(win32script::screenSaverRunning());
    EXPECT_TRUE(callsTo("PeekMessageA").empty());
}

TEST_F(Startup, PreviewMode) {
    // The second wait ends the loop, so one update takes place; it accounts for the last two
    // entries of the priority list.
    quitAtWait(2);
    EXPECT_EQ(run("/p %parent%"), 1);
    ASSERT_EQ(win32script::createdWindows().size(), 1u);
    const win32script::WindowInfo& info = win32script::windowInfo(mainWindow);
    EXPECT_EQ(info.exStyle, 0u);
    EXPECT_EQ(info.style, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    EXPECT_EQ(info.parent, desktop.parent);
    // A child's position is relative to its parent. The parent stands at 10,20 on the screen, yet
    // the preview starts at 0,0 and covers 200 by 150.
    EXPECT_EQ(info.rect.left, 0);
    EXPECT_EQ(info.rect.top, 0);
    EXPECT_EQ(info.rect.right, 200);
    EXPECT_EQ(info.rect.bottom, 150);
    EXPECT_EQ(screenWidth, 200);
    EXPECT_EQ(screenHeight, 150);
    EXPECT_FALSE(interactive);
    EXPECT_EQ(runMode, preview);
    // No version, cursor or running flag in preview; idle whatever it does.
    EXPECT_TRUE(callsTo("GetVersionExA").empty());
    EXPECT_TRUE(callsTo("ShowCursor").empty());
    EXPECT_TRUE(callsTo("SystemParametersInfoA").empty());
    // Where the saver goes to normal for an update, the preview stays idle, so it takes no time
    // from the program that shows it.
    EXPECT_EQ(priorities(), (std::vector<DWORD>{HIGH_PRIORITY_CLASS, IDLE_PRIORITY_CLASS,
                                                IDLE_PRIORITY_CLASS, IDLE_PRIORITY_CLASS}));
}

TEST_F(Startup, PreviewWithoutParentRectangleFillsItsClientArea) {
    // The window rectangle unreadable: the client area has the size; with
    // that unreadable too, there is nothing to draw in, which is said.
    for (bool clientUnreadable : {false, true}) {
        SCOPED_TRACE(clientUnreadable);
        resetHost();
        desktop = makeDesktop();
        quitAtWait(1);
        win32script::fail().getWindowRect = true;
        if (clientUnreadable) win32script::faults().armLasting(1, "GetClientRect");
        EXPECT_EQ(run("/p %parent%"), clientUnreadable ? 0 : 1);
        const std::vector<std::string> boxes = clientUnreadable
                                                   ? std::vector<std::string>{noRect, noWindow}
                                                   : std::vector<std::string>{noRect};
        EXPECT_EQ(boxTexts(), boxes);
        // The parent's, then (with a window) the window's own at its creation.
        EXPECT_EQ(win32script::faults().callsByName().at("GetClientRect"),
                  clientUnreadable ? 1u : 2u);
        if (clientUnreadable) {
            EXPECT_TRUE(win32script::createdWindows().empty());
            continue;
        }
        EXPECT_EQ(screenWidth, 200);
        EXPECT_EQ(screenHeight, 150);
        const win32script::WindowInfo& info = win32script::windowInfo(mainWindow);
        EXPECT_EQ(info.rect.right - info.rect.left, 200);
        EXPECT_EQ(info.rect.bottom - info.rect.top, 150);
        EXPECT_EQ(info.parent, desktop.parent);
    }
}

// The handle is read from right behind the two-character switch, so "/P" directly followed by
// digits works. What cannot be read or names no window leads to the foreground window.
TEST_F(Startup, PreviewParentFromTheCommandLine) {
    const auto hex = [](HWND w) {
        char text[32];
        // The cast to uintmax_t matches the j in the format, so the text is right for pointers of
        // any width.
        std::snprintf(text, sizeof text, "0x%jx",
                      static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(w)));
        return std::string(text);
    };
    const auto octal = [](HWND w) {
        char text[32];
        // The leading 0 is what makes the number octal when it is read back.
        std::snprintf(text, sizeof text, "0%jo",
                      static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(w)));
        return std::string(text);
    };
    enum Parent { named, foreground };
    const struct {
        // A plain function pointer: decimal and the captureless lambdas both convert to it. One
        // form builds 0x1 followed by 16 zeros, which is 2^64 and too large even for a 64-bit
        // handle.
        std::string (*form)(HWND);
        const char* prefix;
        Parent parent;
    } cases[] = {
        {decimal, "/p ", named},
        {decimal, "/P", named},
        {decimal, "-p    ", named},
        {hex, "/p ", named},
        {octal, "/p ", named},
        {[](HWND w) { return decimal(w) + "garbage"; }, "/p ", named},
        {[](HWND) { return std::string("zz"); }, "/p ", foreground},
        {[](HWND) { return std::string(); }, "/p", foreground},
        {[](HWND w) { return decimal(w) + "0"; }, "/p ", foreground},  // names no window
        {[](HWND) { return std::string("0x1") + std::string(16, '0'); }, "/p ", foreground},
        {[](HWND) { return std::string("0"); }, "/p ", foreground},
    };
    for (const auto& c : cases) {
        resetHost();
        desktop = makeDesktop();
        quitAtWait(1);
        const std::string commandLine = c.prefix + c.form(desktop.parent);
        SCOPED_TRACE(commandLine);
        // Called directly and not through run, since the line already contains the handle from
        // this row's desktop.
        EXPECT_EQ(runOrbivane(testInstance(), commandLine.c_str()), 1);
        EXPECT_EQ(renderingParent(), c.parent == named ? desktop.parent : desktop.foreground);
    }
}

// After our box the foreground window may come only once another thread has
// run: the preview waits for it, up to 2 s, and then falls back as without one.
TEST_F(Startup, PreviewWaitsForTheForegroundWindow) {
    // Early, at the last moment, and one step too late. At 2020 the wait has already been given
    // up, so the window never appears.
    for (const DWORD comesAfter : {60u, 2000u, 2020u}) {
        SCOPED_TRACE(comesAfter);
        resetHost();
        desktop = makeDesktop();
        quitAtWait(1);
        win32script::setForegroundWindow(nullptr);
        DWORD slept = 0;
        win32script::onSleep([&](DWORD ms) {
            slept += ms;
            // Tested for equality, so the program's sleeps must add up to exactly 60 and 2000 or
            // the window would not come.
            if (slept == comesAfter) win32script::setForegroundWindow(desktop.foreground);
        });
        const bool comes = comesAfter <= 2000;
        EXPECT_EQ(run("/p"), comes ? 1 : 0);
        // Any other sleep during the run would be added here too, so this also proves that the
        // program sleeps nowhere else.
        EXPECT_EQ(slept, comes ? comesAfter : 2000u);
        EXPECT_EQ(renderingParent(), comes ? desktop.foreground : nullptr);
        // The first message appears before the wait and so in every row. The other two follow only
        // when the wait brought no window.
        const std::vector<std::string> boxes =
            comes ? std::vector<std::string>{noParent}
                  : std::vector<std::string>{noParent, noRect, noWindow};
        EXPECT_EQ(boxTexts(), boxes);
    }
}

// The change-password routine of the substitute's MPR.DLL.
struct ChangeCall {
    // Kept as a string, so the record does not depend on the caller's pointer after the call.
    std::string provider;
    HWND window;
    DWORD reserved1;
    DWORD reserved2;
};
std::vector<ChangeCall> changeCalls;
DWORD WINAPI scriptedChange(LPCSTR provider, HWND window, DWORD reserved1, DWORD reserved2) {
    changeCalls.push_back(ChangeCall{provider, window, reserved1, reserved2});
    return 0;
}

// The routine is called once whatever the handle looks like. "/a 4660" reads well but names no
// window and falls back silently; "/a zz" cannot be read and falls back with a message.
TEST_F(Startup, ChangePasswordOwner) {
    const struct {
        const char* commandLine;
        bool namedParent;
        bool message;
    } cases[] = {
        {"/a %parent%", true, false}, {"-A%parent%", true, false}, {"/a", false, false},
        {"/a 4660", false, false},    {"/a zz", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        resetHost();
        desktop = makeDesktop();
        changeCalls.clear();
        win32script::provideModule("C:\\WINDOWS\\SYSTEM\\MPR.DLL",
                                   {{"PwdChangePasswordA", win32script::routine(scriptedChange)}});
        EXPECT_EQ(run(c.commandLine), 1);
        // Stops the row if the routine was not called once, before element 0 is used.
        ASSERT_EQ(changeCalls.size(), 1u);
        EXPECT_EQ(changeCalls[0].provider, "SCRSAVE");
        EXPECT_EQ(changeCalls[0].window, c.namedParent ? desktop.parent : desktop.foreground);
        EXPECT_EQ(win32script::messageBoxes().size(), c.message ? 1u : 0u);
        EXPECT_TRUE(win32script::loadedModules().empty());
    }
}

TEST_F(Startup, WithoutOpenGLARunEndsAsWithoutAPixelFormat) {
    const struct {
        const char* name;
        void (*script)();
    } cases[] = {
        {"no pixel format", [] { win32script::fail().choosePixelFormat = true; }},
        {"no opengl32.dll", [] { win32script::removeSystemDll("opengl32.dll"); }},
        {"an entry point missing",
         [] { win32script::removeSystemRoutine("opengl32.dll", "glFinish"); }},
    };
    for (const char* commandLine : {"/s", "/p %parent%"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(commandLine) + ", " + c.name);
            resetHost();
            desktop = makeDesktop();
            c.script();
            EXPECT_EQ(run(commandLine), 1);
            EXPECT_EQ(boxTexts(), std::vector<std::string>{"ChoosePixelFormat failed|Error"});
            // No context, so nothing to present.
            EXPECT_TRUE(callsTo("SwapBuffers").empty());
        }
    }
}

TEST_F(Startup, FailedCreationStepStillShowsTheWindowAndEndsAtOnce) {
    win32script::fail().setPixelFormat = true;
    EXPECT_EQ(run(""), 1);
    EXPECT_EQ(callsTo("ShowWindow").size(), 1u);
    // Ended at the loop's first turn: no wait, no update.
    EXPECT_TRUE(waitTimeouts().empty());
    EXPECT_TRUE(callsTo("InvalidateRect").empty());
    // Said, for it ends as a run the user ended does.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"SetPixelFormat failed|Error"});
}

}  // namespace
