// What the host does when a system call fails that the rest of its tests let
// succeed: the answers the fault sweep (tests/faults) holds the host to, each
// at the call where it is chosen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/host_state.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "app/startup_watch.h"
#include "app/window_proc.h"
#include "host_fixture.h"
#include "render/scene_state.h"

namespace {

using win32script::callsTo;

class HostFaults : public HostTest {};

TEST_F(HostFaults, AFailedVersionReadAsksTheOldWay) {
    for (DWORD platform : {DWORD(VER_PLATFORM_WIN32_WINDOWS), DWORD(VER_PLATFORM_WIN32_NT)}) {
        SCOPED_TRACE(platform);
        resetHost();
        quitAtWait(1);
        win32script::setPlatform(platform);
        win32script::faults().arm(1, "GetVersionExA");
        EXPECT_EQ(runOrbivane(testInstance(), "/s"), 1);
        EXPECT_EQ(callsTo("GetVersion").size(), 1u);
        EXPECT_EQ(isWindowsNT, platform == VER_PLATFORM_WIN32_NT);
        EXPECT_EQ(usePassword, platform != VER_PLATFORM_WIN32_NT);
    }
}

TEST_F(HostFaults, AFailedMessageReadDispatchesNothingAndTheMessageComesNext) {
    createRenderingWindow();
    win32script::post(mainWindow, WM_MOUSEMOVE);
    win32script::post(nullptr, WM_QUIT);
    win32script::clearCalls();
    win32script::faults().arm(1, "GetMessageA");
    EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
    EXPECT_EQ(callsTo("GetMessageA").size(), 3u);
    EXPECT_EQ(callsTo("DispatchMessageA"), std::vector<std::string>{win32script::call(
                                               "DispatchMessageA", mainWindow, WM_MOUSEMOVE, 0)});
}

TEST_F(HostFaults, AQueueThatCanNeverBeReadEndsTheSaver) {
    createRenderingWindow();
    runMode = saver;
    BOOL previous = FALSE;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &previous, 0);
    win32script::post(mainWindow, WM_MOUSEMOVE);
    win32script::fail().getMessage = true;
    EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 0);
    EXPECT_EQ(callsTo("GetMessageA").size(), std::size_t(unreadableLimit));
    EXPECT_TRUE(callsTo("DispatchMessageA").empty());
    // The quit sequence ran: nothing is left of the saver.
    EXPECT_FALSE(win32script::windowInfo(mainWindow).alive);
    EXPECT_FALSE(win32script::screenSaverRunning());
    EXPECT_TRUE(win32script::liveContexts().empty());
}

TEST_F(HostFaults, AContextNotMadeCurrentOnActivationIsMadeCurrentForTheNextFrame) {
    HWND window = createRenderingWindow();
    // Made current by the creation step, released on deactivation; the
    // reactivation's call fails.
    win32script::faults().arm(3, "wglMakeCurrent");
    windowProc(window, WM_ACTIVATEAPP, 0, 0);
    windowProc(window, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(win32script::currentContext(), nullptr);
    win32script::clearCalls();
    windowProc(window, WM_PAINT, 0, 0);
    EXPECT_EQ(win32script::currentContext(), glContext);
    EXPECT_EQ(callsTo("SwapBuffers").size(), 1u);
    // Deactivated, it stays released: painting does not take it back.
    windowProc(window, WM_ACTIVATEAPP, 0, 0);
    windowProc(window, WM_PAINT, 0, 0);
    EXPECT_EQ(win32script::currentContext(), nullptr);
}

// On the 95 line the flag keeps Ctrl+Alt+Del and Alt+Tab from the desk
// behind a password: a set that failed is made again before each frame
// until it holds. Elsewhere it guards nothing and is set once.
TEST_F(HostFaults, TheRunningFlagIsSetAgainBeforeEachFrameUntilItHolds) {
    const struct {
        const char* name;
        DWORD platform;
        std::vector<bool> flagAtFrames;
    } cases[] = {
        {"95 line", VER_PLATFORM_WIN32_WINDOWS, {false, true, true}},
        {"NT line", VER_PLATFORM_WIN32_NT, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        win32script::setPlatform(c.platform);
        quitAtWait(3);
        auto flags = std::make_shared<std::vector<bool>>();
        win32script::onSwapBuffers(
            [flags](bool) { flags->push_back(win32script::screenSaverRunning()); });
        win32script::faults().arm(1, "SystemParametersInfoA");
        EXPECT_EQ(runOrbivane(testInstance(), "/s"), 1);
        EXPECT_EQ(*flags, c.flagAtFrames);
        // Set at the start, again once on the 95 line, and cleared at the end.
        EXPECT_EQ(callsTo("SystemParametersInfoA").size(),
                  c.platform == VER_PLATFORM_WIN32_NT ? 2u : 3u);
        EXPECT_FALSE(win32script::screenSaverRunning());
    }
}

TEST_F(HostFaults, AtTheEndTheFlagIsClearedAndTheContextsGivenBackWhateverFails) {
    // The quit sequence's own calls: the flag's clearing (after its setting
    // here), the window's destruction.
    const struct {
        const char* function;
        std::size_t nth;
    } cases[] = {{"SystemParametersInfoA", 2}, {"DestroyWindow", 1}};
    for (const auto& [function, nth] : cases) {
        SCOPED_TRACE(function);
        resetHost();
        createRenderingWindow();
        runMode = saver;
        BOOL previous = FALSE;
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &previous, 0);
        win32script::faults().arm(nth, function);
        win32script::post(nullptr, WM_QUIT);
        EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
        EXPECT_EQ(win32script::faults().failed(), function);
        EXPECT_FALSE(win32script::screenSaverRunning());
        // The window may outlive its destruction that failed, but holds nothing.
        EXPECT_TRUE(win32script::liveContexts().empty());
        EXPECT_EQ(win32script::currentContext(), nullptr);
        EXPECT_EQ(win32script::dcsHeld(), 0);
    }
}

TEST_F(HostFaults, ADeskReadWrongAtTheStartIsCoveredFromTheFirstFrame) {
    const RECT primary{0, 0, 800, 600};
    const RECT right{800, 0, 1440, 480};
    const struct {
        const char* name;
        const char* function;
        std::vector<RECT> monitors;
        RECT window;
    } cases[] = {
        // SM_CXSCREEN is the first metric read: the window would be 0 wide.
        {"screen width", "GetSystemMetrics", {primary}, primary},
        // EnumDisplayMonitors' lookup: the window would cover the primary only.
        {"monitor routines", "GetProcAddress", {primary, right}, RECT{0, 0, 1440, 600}},
        {"a monitor's rectangle", "GetMonitorInfoA", {primary, right}, RECT{0, 0, 1440, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        quitAtWait(3);
        win32script::setMonitors(c.monitors);
        win32script::faults().arm(1, c.function);
        EXPECT_EQ(runOrbivane(testInstance(), "/s"), 1);
        const std::vector<HWND> made = win32script::createdWindows();
        ASSERT_EQ(made.size(), 1u);
        const RECT r = win32script::windowInfo(made[0]).rect;
        EXPECT_EQ(r.left, c.window.left);
        EXPECT_EQ(r.top, c.window.top);
        EXPECT_EQ(r.right, c.window.right);
        EXPECT_EQ(r.bottom, c.window.bottom);
        EXPECT_EQ(theScreenLayout.viewCount, c.monitors.size() > 1 ? 2 : 0);
    }
}

TEST_F(HostFaults, APreviewParentNamedIsAskedAboutThreeTimes) {
    for (int wrongAnswers : {1, 2}) {
        SCOPED_TRACE(wrongAnswers);
        resetHost();
        HWND foreground = win32script::makeForeignWindow(RECT{0, 0, 800, 600});
        HWND parent = win32script::makeForeignWindow(RECT{10, 20, 210, 170});
        win32script::setForegroundWindow(foreground);
        quitAtWait(1);
        for (int i = 1; i <= wrongAnswers; ++i) win32script::faults().armAlso(i, "IsWindow");
        EXPECT_EQ(runOrbivane(testInstance(), ("/p " + decimal(parent)).c_str()), 1);
        EXPECT_EQ(win32script::windowInfo(win32script::createdWindows().back()).parent, parent);
    }
}

TEST_F(HostFaults, AStartThatGivesNoFrameInTimeEndsTheSaver) {
    // Frames at these sleeps of the watch (0: none at all).
    for (int frameAt : {0, 1, 79, 80}) {
        SCOPED_TRACE(frameAt);
        resetHost();
        runMode = saver;
        BOOL previous = FALSE;
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &previous, 0);
        startStartupWatch();
        auto sleeps = std::make_shared<int>(0);
        win32script::onSleep([sleeps, frameAt](DWORD) {
            if (++*sleeps == frameAt) startupFinished = true;
        });
        EXPECT_EQ(win32script::runThreads(), 1);
        const bool inTime = frameAt != 0 && frameAt * 100u <= startupLimitMs;
        EXPECT_EQ(*sleeps, inTime ? frameAt : int(startupLimitMs / 100));
        EXPECT_EQ(win32script::terminatedWith().has_value(), !inTime);
        if (inTime) {
            EXPECT_TRUE(win32script::screenSaverRunning());
            EXPECT_TRUE(win32script::messageBoxes().empty());
            continue;
        }
        EXPECT_EQ(*win32script::terminatedWith(), 0u);
        EXPECT_FALSE(win32script::screenSaverRunning());
        // The message comes from a thread of its own, waited for a while only.
        EXPECT_EQ(callsTo("WaitForSingleObject").size(), 1u);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{
                                  "Orbivane could not start: the display driver gave no picture "
                                  "within 8 seconds.|Error"});
        EXPECT_EQ(win32script::messageBoxes()[0].type,
                  MB_OK | MB_ICONERROR | MB_TOPMOST | MB_SETFOREGROUND);
    }
}

// Without its thread there is no bound, and a watch that cannot end the
// process leaves it stuck: both calls are tried again.
TEST_F(HostFaults, TheWatchIsStartedAndEndsTheProcessThoughACallFails) {
    // The flag's clearing is its second call, after the setting here.
    const struct {
        const char* function;
        std::size_t nth;
    } cases[] = {{"CreateThread", 1}, {"TerminateProcess", 1}, {"SystemParametersInfoA", 2}};
    for (const auto& [function, nth] : cases) {
        SCOPED_TRACE(function);
        resetHost();
        runMode = saver;
        win32script::faults().arm(nth, function);
        BOOL previous = FALSE;
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &previous, 0);
        ASSERT_TRUE(win32script::screenSaverRunning());
        startStartupWatch();
        EXPECT_EQ(win32script::runThreads(), 1);
        EXPECT_EQ(win32script::faults().failed(), function);
        EXPECT_EQ(win32script::terminatedWith(), std::optional<UINT>(0u));
        EXPECT_FALSE(win32script::screenSaverRunning());
    }
}

TEST_F(HostFaults, AStartThatComesUnstuckDuringTheMessageLeavesNoRunningFlag) {
    // The driver gives in while the message is up: the main thread goes on
    // with start-up and sets the flag, just before the process is ended.
    resetHost();
    runMode = saver;
    startStartupWatch();
    win32script::onMessageBox([] {
        BOOL previous = FALSE;
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &previous, 0);
    });
    EXPECT_EQ(win32script::runThreads(), 1);
    ASSERT_TRUE(win32script::terminatedWith().has_value());
    EXPECT_EQ(boxTexts().size(), 1u);
    EXPECT_FALSE(win32script::screenSaverRunning());
}

TEST_F(HostFaults, APreviewIsStartedOnceItsContextAndSceneAreMade) {
    // Inside a minimised settings dialog the preview gets no paint; the
    // driver has answered all the same. The saver waits for its frame.
    for (RunMode mode : {preview, saver}) {
        SCOPED_TRACE(mode);
        resetHost();
        runMode = mode;
        startupFinished = false;
        WNDCLASSA windowClass{};
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = testInstance();
        windowClass.lpszClassName = "Orbivane";
        RegisterClassA(&windowClass);
        mainWindow = CreateWindowExA(0, "Orbivane", "Orbivane", WS_POPUP, 0, 0, 152, 112, nullptr,
                                     nullptr, testInstance(), nullptr);
        ASSERT_NE(mainWindow, nullptr);
        EXPECT_TRUE(callsTo("SwapBuffers").empty());
        EXPECT_EQ(startupFinished.load(), mode == preview);
    }
}

}  // namespace
