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
#include "recording_gl.h"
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
    // Deactivated (the password dialog is up), it stays released: painting
    // does not take it back, and draws and swaps nothing.
    windowProc(window, WM_ACTIVATEAPP, 0, 0);
    win32script::clearCalls();
    windowProc(window, WM_PAINT, 0, 0);
    EXPECT_EQ(win32script::currentContext(), nullptr);
    EXPECT_TRUE(callsTo("SwapBuffers").empty());
    EXPECT_TRUE(glrec::driverFaults().empty()) << glrec::driverFaults().front();
    EXPECT_FALSE(win32script::windowInfo(window).invalid);
}

// A running flag the system will not take it refuses again: asked for once
// at the start and once at the end, on either line, while the saver draws on.
TEST_F(HostFaults, ARunningFlagTheSystemRefusesIsAskedForOnce) {
    for (DWORD platform : {DWORD(VER_PLATFORM_WIN32_WINDOWS), DWORD(VER_PLATFORM_WIN32_NT)}) {
        SCOPED_TRACE(platform);
        resetHost();
        win32script::setPlatform(platform);
        quitAtWait(3);
        auto flags = std::make_shared<std::vector<bool>>();
        win32script::onSwapBuffers(
            [flags](bool) { flags->push_back(win32script::screenSaverRunning()); });
        win32script::faults().armLasting(1, "SystemParametersInfoA");
        EXPECT_EQ(runOrbivane(testInstance(), "/s"), 1);
        EXPECT_EQ(*flags, (std::vector<bool>{false, false, false}));
        EXPECT_EQ(callsTo("SystemParametersInfoA").size(), 2u);
    }
}

TEST_F(HostFaults, AtTheEndTheContextsAndNotificationsAreGivenBackWhateverFails) {
    // The quit sequence's own calls, failing for good: the flag's clearing
    // (after its setting here), which leaves the flag as it is, and the
    // window's destruction.
    const struct {
        const char* function;
        std::size_t nth;
        bool flagLeft;
    } cases[] = {{"SystemParametersInfoA", 2, true}, {"DestroyWindow", 1, false}};
    for (const auto& [function, nth, flagLeft] : cases) {
        SCOPED_TRACE(function);
        resetHost();
        // A system that tells of the display's power, watched from creation.
        win32script::offerPowerSettings(6, 2);
        createRenderingWindow();
        ASSERT_EQ(win32script::powerSettingsHeld(), 1);
        runMode = saver;
        BOOL previous = FALSE;
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &previous, 0);
        win32script::faults().armLasting(nth, function);
        win32script::post(nullptr, WM_QUIT);
        EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
        EXPECT_EQ(win32script::faults().failed(), function);
        EXPECT_EQ(win32script::screenSaverRunning(), flagLeft);
        // The window may outlive its destruction that failed, but holds nothing.
        EXPECT_TRUE(win32script::liveContexts().empty());
        EXPECT_EQ(win32script::currentContext(), nullptr);
        EXPECT_EQ(win32script::dcsHeld(), 0);
        EXPECT_EQ(win32script::powerSettingsHeld(), 0);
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

// A window that is gone stays gone: the parent is asked about once, and the
// preview falls back to the foreground window, where it draws.
TEST_F(HostFaults, APreviewParentNamedIsAskedAboutOnce) {
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone);
        resetHost();
        HWND foreground = win32script::makeForeignWindow(RECT{0, 0, 800, 600});
        HWND parent = win32script::makeForeignWindow(RECT{10, 20, 210, 170});
        win32script::setForegroundWindow(foreground);
        quitAtWait(2);
        if (gone) win32script::faults().armLasting(1, "IsWindow");
        EXPECT_EQ(runOrbivane(testInstance(), ("/p " + decimal(parent)).c_str()), 1);
        EXPECT_EQ(callsTo("IsWindow").size(), 1u);
        const win32script::WindowInfo& made =
            win32script::windowInfo(win32script::createdWindows().back());
        EXPECT_EQ(made.parent, gone ? foreground : parent);
        EXPECT_EQ(made.rect.right - made.rect.left, gone ? 800 : 200);
        ASSERT_FALSE(glrec::draws().empty());
        EXPECT_EQ(glrec::draws().back().state.viewport[2], gone ? 800 : 200);
    }
}

// A size that cannot be read is the one the window was made with, whatever
// message asks: the view is never left empty.
TEST_F(HostFaults, AClientSizeThatCannotBeReadIsTheSizeGiven) {
    for (const char* commandLine : {"/s", "/p %parent%"}) {
        SCOPED_TRACE(commandLine);
        resetHost();
        win32script::setScreenSize(800, 600);
        HWND parent = win32script::makeForeignWindow(RECT{10, 20, 210, 170});
        std::string line = commandLine;
        if (line.find('%') != std::string::npos) line = "/p " + decimal(parent);
        quitAtWait(2);
        win32script::faults().armLasting(1, "GetClientRect");
        EXPECT_EQ(runOrbivane(testInstance(), line.c_str()), 1);
        ASSERT_FALSE(glrec::draws().empty());
        const GLint* viewport = glrec::draws().back().state.viewport;
        EXPECT_EQ(viewport[2], line == "/s" ? 800 : 200);
        EXPECT_EQ(viewport[3], line == "/s" ? 600 : 150);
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

// The watch's calls, each asked once: without its thread there is no bound
// and nothing else changes; a process it cannot terminate it exits; a flag
// the system will not clear stays as it is.
TEST_F(HostFaults, TheWatchEndsTheProcessThoughACallFails) {
    // The flag's clearing is its second call, after the setting here.
    const struct {
        const char* function;
        std::size_t nth;
        int threads;
        std::size_t exits;
        bool flagLeft;
    } cases[] = {{"CreateThread", 1, 0, 0, true},
                 {"TerminateProcess", 1, 1, 1, false},
                 {"SystemParametersInfoA", 2, 1, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        resetHost();
        runMode = saver;
        if (faultModeOf("win32", c.function) == FaultMode::lasting) {
            win32script::faults().armLasting(c.nth, c.function);
        } else {
            win32script::faults().arm(c.nth, c.function);
        }
        BOOL previous = FALSE;
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &previous, 0);
        ASSERT_TRUE(win32script::screenSaverRunning());
        startStartupWatch();
        EXPECT_EQ(win32script::runThreads(), c.threads);
        EXPECT_EQ(win32script::faults().failed(), c.function);
        EXPECT_EQ(callsTo(c.function).size(), c.nth);
        EXPECT_EQ(win32script::terminatedWith(),
                  c.threads == 0 ? std::nullopt : std::optional<UINT>(0u));
        EXPECT_EQ(callsTo("ExitProcess").size(), c.exits);
        EXPECT_EQ(win32script::screenSaverRunning(), c.flagLeft);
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
