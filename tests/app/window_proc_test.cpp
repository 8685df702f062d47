/*
 * Drives the window procedure on a scripted Win32 and a recording GL. Most tests create a
 * rendering window, clear the call log, send messages straight to windowProc or post them for
 * runMainLoop, and then compare the log and the program's globals. Those globals (device context,
 * GL context, held keys, password and mode settings) are shared by everything under test, so loops
 * that alter the setup reset the host for each case. Mode flags such as interactive are set after
 * the window exists and before the message that depends on them.
 */
#include "app/window_proc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/host_state.h"
#include "app/main_loop.h"
#include "host_fixture.h"
#include "recording_gl.h"
#include "render/scene.h"
#include "render/scene_input.h"
#include "render/scene_state.h"
#include "render/scene_time.h"

namespace {

using win32script::call;
using win32script::callsTo;

// Takes a logged glFogi call as the sign that the scene's GL setup ran. With position 0, rfind can
// match only at the start of the text, so it acts as a prefix test.
bool sceneInitialised() {
    for (const std::string& t : glrec::texts()) {
        if (t.rfind("glFogi(", 0) == 0) return true;
    }
    return false;
}

class WindowProc : public HostTest {};

TEST_F(WindowProc, CreationBindsAContextAndStartsTheScene) {
    // A screen of the window's size, which its maximising keeps.
    win32script::setScreenSize(640, 480);
    HWND window = createRenderingWindow(640, 480);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(windowDC, nullptr);
    EXPECT_NE(glContext, nullptr);
    EXPECT_EQ(win32script::currentContext(), glContext);
    EXPECT_EQ(clientRect.right - clientRect.left, 640);
    EXPECT_EQ(clientRect.bottom - clientRect.top, 480);
    EXPECT_TRUE(sceneInitialised());
    EXPECT_FALSE(win32script::quitPosted());
    // The pixel format goes on the window's own DC before the context is made.
    EXPECT_EQ(callsTo("SetPixelFormat"),
              std::vector<std::string>{call("SetPixelFormat", windowDC, 1)});
}

// Each row makes one setup step fail. The window is still returned, so the failure shows through
// the message box, the posted quit and the scene left uninitialised. Only the wglMakeCurrent row
// has a context, because that step comes after wglCreateContext succeeded.
TEST_F(WindowProc, FailedCreationStepsQuitButCreateTheWindow) {
    const struct {
        const char* name;
        // A pointer to member lets each row name the one failure flag that the loop sets.
        bool win32script::Failures::*failure;
        std::vector<std::string> boxes;
        bool contextMade;
    } cases[] = {
        {"ChoosePixelFormat",
         &win32script::Failures::choosePixelFormat,
         {"ChoosePixelFormat failed|Error"},
         false},
        {"SetPixelFormat",
         &win32script::Failures::setPixelFormat,
         {"SetPixelFormat failed|Error"},
         false},
        {"wglCreateContext",
         &win32script::Failures::createContext,
         {"wglCreateContext failed|Error"},
         false},
        {"wglMakeCurrent",
         &win32script::Failures::makeCurrent,
         {"wglMakeCurrent failed|Error"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        win32script::fail().*c.failure = true;
        EXPECT_NE(createRenderingWindow(), nullptr);
        EXPECT_TRUE(win32script::quitPosted());
        EXPECT_FALSE(sceneInitialised());
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(glContext != nullptr, c.contextMade);
        // Destruction copes with whatever was obtained.
        DestroyWindow(mainWindow);
        EXPECT_EQ(glContext, nullptr);
        EXPECT_EQ(windowDC, nullptr);
        EXPECT_TRUE(win32script::liveContexts().empty());
    }
}

TEST_F(WindowProc, DestructionReleasesContextAndDc) {
    HWND window = createRenderingWindow();
    // Copied now because destruction nulls both globals, and the expected calls below need the old
    // handles.
    HDC dc = windowDC;
    HGLRC context = glContext;
    quitSequenceRunning = true;
    win32script::clearCalls();
    DestroyWindow(window);
    // The whole log is compared, so the order counts too: the context is made not current, then
    // deleted, and the DC it was drawing on is released last.
    EXPECT_EQ(win32script::calls(),
              (std::vector<std::string>{
                  call("DestroyWindow", window), call("wglMakeCurrent", nullptr, nullptr),
                  call("wglDeleteContext", context), call("ReleaseDC", window, dc)}));
    EXPECT_EQ(glContext, nullptr);
    EXPECT_EQ(windowDC, nullptr);
    // The quit sequence's own destruction posts nothing.
    EXPECT_FALSE(win32script::quitPosted());
}

TEST_F(WindowProc, OrphanedPreviewQuits) {
    HWND parent = win32script::makeForeignWindow(RECT{0, 0, 200, 150});
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.lpszClassName = "Orbivane";
    RegisterClassA(&windowClass);
    // Created by hand because the case needs a child window: destroying the parent then destroys
    // it as well, without the program asking for it.
    mainWindow = CreateWindowExA(0, "Orbivane", "Orbivane", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150,
                                 parent, nullptr, testInstance(), nullptr);
    interactive = false;
    ASSERT_NE(mainWindow, nullptr);
    // The Settings dialog goes away, taking our parent and so our window.
    DestroyWindow(parent);
    EXPECT_FALSE(win32script::windowInfo(mainWindow).alive);
    ASSERT_TRUE(win32script::quitPosted());
    // The loop ends at once; its own DestroyWindow fails harmlessly.
    processHandle = GetCurrentProcess();
    EXPECT_EQ(runMainLoop(IDLE_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
    // Counted over the whole test: the loop's later DestroyWindow on the dead window must not
    // delete the context a second time.
    EXPECT_EQ(callsTo("wglDeleteContext").size(), 1u);
}

TEST_F(WindowProc, CloseQuitsOnceAndDestroysOnce) {
    HWND window = createRenderingWindow();
    processHandle = GetCurrentProcess();
    runMode = saver;
    win32script::post(window, WM_CLOSE);
    EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
    // Two calls are logged but the context is deleted once, so only one of them ran the
    // destruction; the other met a window already gone.
    EXPECT_EQ(callsTo("DestroyWindow").size(), 2u);
    EXPECT_EQ(callsTo("wglDeleteContext").size(), 1u);
    // Nothing may stay queued, neither a quit nor another message, once the loop has returned.
    EXPECT_FALSE(win32script::quitPosted());
    EXPECT_EQ(win32script::postedCount(), 0u);
}

// Deactivation unbinds the context and calls ChangeDisplaySettingsA with a null mode, which
// returns the display to its registry settings; activation binds the same context again. In
// 0x10000 the low word is 0 and the high word 1, so it counts as inactive although wParam is not
// zero.
TEST_F(WindowProc, Activation) {
    HWND window = createRenderingWindow();
    HDC dc = windowDC;
    HGLRC context = glContext;
    const struct {
        UINT message;
        WPARAM wParam;
        std::vector<std::string> calls;
    } cases[] = {
        {WM_ACTIVATE,
         0,
         {call("wglMakeCurrent", dc, nullptr), call("ChangeDisplaySettingsA", nullptr, 0)}},
        // Only the low word says whether the window is active.
        {WM_ACTIVATE,
         0x10000,
         {call("wglMakeCurrent", dc, nullptr), call("ChangeDisplaySettingsA", nullptr, 0)}},
        {WM_ACTIVATE, 1, {call("wglMakeCurrent", dc, context)}},
        {WM_ACTIVATE, 2, {call("wglMakeCurrent", dc, context)}},
        {WM_ACTIVATEAPP,
         0,
         {call("wglMakeCurrent", dc, nullptr), call("ChangeDisplaySettingsA", nullptr, 0)}},
        {WM_ACTIVATEAPP, 1, {call("wglMakeCurrent", dc, context)}},
    };
    // The cases share one window with no reset between them. The first two both deactivate and
    // expect the same calls, so the handling does not depend on the state before.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " wParam " << c.wParam);
        win32script::clearCalls();
        EXPECT_EQ(windowProc(window, c.message, c.wParam, 0), 0);
        // An exact match, so it also shows that these messages are not passed on to
        // DefWindowProcA.
        EXPECT_EQ(win32script::calls(), c.calls);
    }
}

TEST_F(WindowProc, SizeAndPaint) {
    HWND window = createRenderingWindow(640, 480);
    HDC dc = windowDC;
    // The size comes with the message.
    win32script::clearCalls();
    // WM_SIZE packs the height into the high word of lParam and the width into the low word: 320
    // wide, 480 tall. The window was created 640 wide, so a right edge of 320 can only come from
    // the message.
    EXPECT_EQ(windowProc(window, WM_SIZE, 0, (480 << 16) | 320), 0);
    EXPECT_EQ(clientRect.right, 320);
    EXPECT_EQ(clientRect.bottom, 480);
    EXPECT_TRUE(callsTo("GetClientRect").empty());

    win32script::clearCalls();
    EXPECT_EQ(windowProc(window, WM_PAINT, 0, 0), 0);
    // The swap has to fall between BeginPaint and EndPaint. BeginPaint also validates the window,
    // without which WM_PAINT would keep coming back.
    EXPECT_EQ(win32script::calls(),
              (std::vector<std::string>{call("BeginPaint", window), call("SwapBuffers", dc),
                                        call("EndPaint", window)}));
    EXPECT_FALSE(win32script::windowInfo(window).invalid);
}

TEST_F(WindowProc, QuietMessagesAndTheRest) {
    HWND window = createRenderingWindow();
    // A result the procedure does not return by itself, so a 77 shows that the default handling's
    // answer was passed through.
    win32script::setDefWindowProcResult(77);
    for (UINT message : {WM_SYSKEYUP, WM_MOUSEMOVE}) {
        win32script::clearCalls();
        EXPECT_EQ(windowProc(window, message, VK_ESCAPE, 0), 0) << message;
        EXPECT_TRUE(win32script::calls().empty()) << message;
    }
    // Anything unnamed gets the default handling and its result.
    EXPECT_EQ(windowProc(window, 0x0084 /* WM_NCHITTEST */, 0, 0), 77);
    EXPECT_FALSE(win32script::quitPosted());
}

// The Windows messages of a view key: a key's own table row is the key
// table's (tests/host/key_map_test.cpp); here the main keys, the keypad and
// Enter stand for them all.
struct HeldByKey {
    WPARAM key;
    unsigned char HeldKeys::*flag;
};
const HeldByKey someViewKeys[] = {
    {VK_UP, &HeldKeys::up},
    {VK_NUMPAD6, &HeldKeys::right},
    {VK_RETURN, &HeldKeys::enter},
};

TEST_F(WindowProc, ViewKeysHoldTheirFlagUntilRelease) {
    HWND window = createRenderingWindow();
    for (const HeldByKey& k : someViewKeys) {
        SCOPED_TRACE(testing::Message() << "key " << k.key);
        heldKeys = HeldKeys{};
        for (UINT press : {WM_KEYDOWN, WM_SYSKEYDOWN}) {
            // Cleared before each kind of press, so WM_SYSKEYDOWN has to set the flag itself and
            // cannot pass on what WM_KEYDOWN left.
            heldKeys.*k.flag = 0;
            EXPECT_EQ(windowProc(window, press, k.key, 0), 0);
            // Checks every flag, so a press that set a second one would fail too.
            for (auto flag : heldFlags) EXPECT_EQ(heldKeys.*flag, flag == k.flag ? 1 : 0);
        }
        // Repeats keep it set; the Alt release leaves it; the plain release clears it.
        EXPECT_EQ(windowProc(window, WM_KEYDOWN, k.key, 0), 0);
        EXPECT_EQ(windowProc(window, WM_SYSKEYUP, k.key, 0), 0);
        EXPECT_EQ(heldKeys.*k.flag, 1);
        EXPECT_EQ(windowProc(window, WM_KEYUP, k.key, 0), 0);
        EXPECT_EQ(heldKeys.*k.flag, 0);
    }
    EXPECT_FALSE(win32script::quitPosted());
    // Covers the whole test: even the Alt forms of these keys are kept from the default handling.
    EXPECT_TRUE(callsTo("DefWindowProcA").empty());
}

// Focus leaving the window takes the keys' releases with it: the flags are
// let go then, or the view would turn on by itself.
TEST_F(WindowProc, FocusLeavingLetsGoOfTheViewKeys) {
    HWND window = createRenderingWindow();
    const struct {
        UINT message;
        WPARAM wParam;
        bool released;
    } cases[] = {
        {WM_KILLFOCUS, 0, true},    {WM_ACTIVATE, 0, true},  {WM_ACTIVATE, 0x10000, true},
        {WM_ACTIVATEAPP, 0, true},  {WM_ACTIVATE, 1, false}, {WM_ACTIVATE, 2, false},
        {WM_ACTIVATEAPP, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " wParam " << c.wParam);
        // Holds every view key, so one case shows whether all the flags are released or none.
        for (const ViewKeyMove& k : viewKeys) sceneViewKey(k.key, true);
        // A marker value: letting go of the keys must not move the view.
        viewDistance = 30.0f;
        win32script::clearCalls();
        EXPECT_EQ(windowProc(window, c.message, c.wParam, 0), 0);
        for (auto flag : heldFlags) EXPECT_EQ(heldKeys.*flag, c.released ? 0 : 1);
        EXPECT_EQ(viewDistance, 30.0f);
        // The focus's own handling stays the system's.
        EXPECT_EQ(callsTo("DefWindowProcA").size(), c.message == WM_KILLFOCUS ? 1u : 0u);
        heldKeys = HeldKeys{};
    }
    EXPECT_FALSE(win32script::quitPosted());
}

TEST_F(WindowProc, InsertAndDeleteActAtOnce) {
    HWND window = createRenderingWindow();
    // Part of the way through the period, so the jump to regenPeriod can only be the work of
    // Insert.
    regenElapsed = 5.0f;
    EXPECT_EQ(windowProc(window, WM_KEYDOWN, VK_INSERT, 0), 0);
    EXPECT_EQ(regenElapsed, regenPeriod);
    // Values away from the defaults, so that each one shows whether Delete restored it.
    viewAngles = Vector3(1.0f, 2.0f, 3.0f);
    viewDistance = 7.0f;
    heldKeys.up = 1;
    EXPECT_EQ(windowProc(window, WM_KEYDOWN, VK_DELETE, 0), 0);
    EXPECT_EQ(viewAngles, Vector3(50.0f, 0.0f, 0.0f));
    EXPECT_EQ(viewDistance, 100.0f);
    EXPECT_EQ(heldKeys.up, 1) << "held keys go on acting";
    // Num Lock does nothing, and releases of action keys do nothing either.
    const HeldKeys before = heldKeys;
    EXPECT_EQ(windowProc(window, WM_KEYDOWN, VK_NUMLOCK, 0), 0);
    EXPECT_EQ(windowProc(window, WM_KEYUP, VK_INSERT, 0), 0);
    EXPECT_EQ(windowProc(window, WM_KEYUP, VK_ESCAPE, 0), 0);
    EXPECT_EQ(std::memcmp(&before, &heldKeys, sizeof before), 0);
    EXPECT_FALSE(win32script::quitPosted());
}

// Presses that take the ending path: keys with no row, and every button.
struct Press {
    UINT message;
    WPARAM wParam;
};
const Press endingPresses[] = {
    {WM_KEYDOWN, VK_NEXT},
    {WM_KEYDOWN, VK_END},
    {WM_KEYDOWN, VK_NUMPAD1},
    {WM_KEYDOWN, VK_NUMPAD3},
    {WM_KEYDOWN, VK_NUMPAD5},
    {WM_KEYDOWN, VK_SUBTRACT},
    {WM_KEYDOWN, VK_ESCAPE},
    {WM_KEYDOWN, VK_SPACE},
    {WM_KEYDOWN, 'A'},
    {WM_SYSKEYDOWN, VK_MENU},
    {WM_SYSKEYDOWN, VK_F4},
    // A button's wParam holds mouse-key flags, never looked up as a key.
    {WM_LBUTTONDOWN, 0x0001},
    {WM_RBUTTONDOWN, VK_UP},
    {WM_MBUTTONDOWN, 0x0010},
};

TEST_F(WindowProc, PreviewSwallowsAllInput) {
    HWND window = createRenderingWindow();
    interactive = false;
    win32script::clearCalls();
    // The presses that would end an interactive run, joined below by view keys, Insert and Delete,
    // so every kind of key handling is tried in the preview.
    std::vector<Press> presses(std::begin(endingPresses), std::end(endingPresses));
    for (const HeldByKey& k : someViewKeys) presses.push_back(Press{WM_KEYDOWN, k.key});
    presses.push_back(Press{WM_KEYDOWN, VK_INSERT});
    presses.push_back(Press{WM_KEYDOWN, VK_DELETE});
    viewDistance = 30.0f;
    for (const Press& p : presses) {
        EXPECT_EQ(windowProc(window, p.message, p.wParam, 0), 0);
        // Set by hand, since the preview ignores the press. The release must leave it at 1, which
        // shows that releases are ignored too; it is then cleared for the check after the loop.
        heldKeys.up = 1;
        EXPECT_EQ(windowProc(window, WM_KEYUP, VK_UP, 0), 0);
        EXPECT_EQ(heldKeys.up, 1);
        heldKeys.up = 0;
    }
    for (auto flag : heldFlags) EXPECT_EQ(heldKeys.*flag, 0);
    // Insert would have raised this to regenPeriod, and Delete would have set the distance below
    // to 100.
    EXPECT_EQ(regenElapsed, 0.0f);
    EXPECT_EQ(viewDistance, 30.0f);
    EXPECT_FALSE(win32script::quitPosted());
    EXPECT_TRUE(win32script::calls().empty());
    EXPECT_FALSE(frameTimerPaused);
}

// The verify routine a test plants as the loaded one.
bool verifyAnswer = false;
int verifyCalls = 0;
// Stands in for the password dialog: it counts its calls, lets five seconds pass on the scripted
// clock and gives the answer the case chose.
BOOL WINAPI scriptedVerify(HWND) {
    ++verifyCalls;
    // Time spent in the dialog.
    win32script::advanceClock(5000);
    return verifyAnswer ? TRUE : FALSE;
}

// Every ending press is tried on each path. With a password, the dialog decides: accepted, it
// quits and returns the default handling's result; rejected, it returns 0 and the run goes on.
// Without one, it quits at once. On the NT line, the press gets the default handling, no quit is
// posted and 0 is returned.
TEST_F(WindowProc, TheThreeEndings) {
    enum Ending { withPassword, withoutPassword, ntLine };
    const struct {
        const char* name;
        Ending ending;
        bool accept;
        bool quits;
        LRESULT result;
        bool defaultHandling;
        bool timerPaused;
    } cases[] = {
        {"password accepted", withPassword, true, true, 77, true, true},
        {"password rejected", withPassword, false, false, 0, false, false},
        {"no password", withoutPassword, false, true, 0, false, false},
        {"NT line", ntLine, false, false, 0, true, false},
    };
    for (const auto& c : cases) {
        for (const Press& p : endingPresses) {
            SCOPED_TRACE(testing::Message()
                         << c.name << ", message " << p.message << " wParam " << p.wParam);
            resetHost();
            HWND window = createRenderingWindow();
            win32script::setDefWindowProcResult(77);
            usePassword = c.ending == withPassword;
            isWindowsNT = c.ending == ntLine;
            if (c.ending == ntLine) usePassword = false;
            passwordRoutineLoaded = true;
            verifyPassword = scriptedVerify;
            verifyAnswer = c.accept;
            verifyCalls = 0;
            win32script::clearCalls();

            // Bit 29 of lParam is the context code, set while Alt is down. Accepted passwords
            // return the scripted 77; the NT line calls the default handling as well but returns
            // 0.
            EXPECT_EQ(windowProc(window, p.message, p.wParam, 1 << 29), c.result);
            EXPECT_EQ(win32script::quitPosted(), c.quits);
            // One dialog for each press, and none at all on the paths without a password.
            EXPECT_EQ(verifyCalls, c.ending == withPassword ? 1 : 0);
            EXPECT_EQ(callsTo("DefWindowProcA").size(), c.defaultHandling ? 1u : 0u);
            EXPECT_EQ(frameTimerPaused, c.timerPaused);
            // The dialog's five seconds never reach the scene.
            win32script::advanceClock(3);
            // Three milliseconds after the press, a running timer must read 3 and not 5003, so a
            // rejected password leaves no jump in the scene. After an accepted one the timer stays
            // paused and reads 0.
            EXPECT_EQ(theTimer.sinceLastTick(), c.timerPaused ? 0.0f : 3.0f);
            EXPECT_EQ(win32script::cursorCount(), c.accept ? 1 : 0);
        }
    }
}

// On this path only the default handling of Alt+F4 can close the window, so the test runs the real
// loop to see that the close gets through.
TEST_F(WindowProc, AltF4EndsTheSaverOnTheNtLine) {
    HWND window = createRenderingWindow();
    isWindowsNT = true;
    usePassword = false;
    runMode = saver;
    // A key and a click alone change nothing.
    win32script::post(window, WM_KEYDOWN, VK_ESCAPE);
    win32script::post(window, WM_LBUTTONDOWN, 1);
    win32script::post(window, WM_SYSKEYDOWN, VK_MENU, 1 << 29);
    int waits = 0;
    // Runs whenever the loop waits. By the first wait the posted key, click and Alt press have
    // been handled, and the window must still be alive; Alt+F4 is posted at the second.
    win32script::onWait([&](DWORD) {
        ++waits;
        EXPECT_TRUE(win32script::windowInfo(window).alive);
        if (waits == 2) win32script::post(window, WM_SYSKEYDOWN, VK_F4, 1 << 29);
    });
    EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
    // No third wait: once Alt+F4 is handled, the loop ends without going idle again.
    EXPECT_EQ(waits, 2);
    EXPECT_FALSE(win32script::windowInfo(window).alive);
}

}  // namespace
