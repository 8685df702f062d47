#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>
#include <string>
#include <vector>

#include "app/host_state.h"
#include "host_fixture.h"
#include "render/scene.h"
#include "render/scene_state.h"
#include "render/scene_time.h"
#include "tests/host/pacing_cases.h"

namespace {

using win32script::call;
using win32script::callsTo;

// Answers sinceLastTick from a script; when the script runs out it posts the
// quit message, so every loop it drives ends.
struct ScriptedTimer {
    std::deque<float> readings;
    // The reading handed out last; tick returns it, so an update gets exactly the time the loop
    // has just seen.
    float lastReading = 0.0f;
    std::vector<float> ticks;

    float sinceLastTick() {
        if (readings.empty()) {
            // Posts a single quit message, even if the loop reads the timer again before taking it
            // from the queue.
            if (!win32script::quitPosted() && win32script::postedCount() == 0) {
                win32script::post(nullptr, WM_QUIT);
            }
            // A reading of 0 is not due, so the loop goes into one more wait of 23 ms before it
            // finds the quit message. The tests drop that wait from their lists.
            return 0.0f;
        }
        lastReading = readings.front();
        readings.pop_front();
        return lastReading;
    }
    float tick() {
        ticks.push_back(lastReading);
        return lastReading;
    }
};

class MainLoop : public HostTest {
  protected:
    void SetUp() override {
        // The reset has to come first: it sets mainWindow to null and would undo the window made
        // next.
        HostTest::SetUp();
        createRenderingWindow();
        win32script::clearCalls();
    }
};

// The interval is 22.2 ms and the time left is rounded up, so the loop does not wake just short of
// a frame: after 10.0 there are 12.2 left, giving 13. At or past the interval the answer is 0, and
// so it is for NaN, which must not turn into a long wait.
TEST_F(MainLoop, WaitTimeoutIsTheTimeLeftInWholeMilliseconds) {
    const struct {
        float sinceLastTick;
        DWORD timeout;
    } cases[] = {
        {0.0f, 23}, {10.0f, 13}, {21.0f, 2}, {22.0f, 1}, {22.19f, 1},
        {22.2f, 0}, {23.0f, 0},  {1e6f, 0},  {NAN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frameWaitTimeout(c.sinceLastTick), c.timeout) << c.sinceLastTick;
    }
}

// A pass reads the timer once to decide whether to wait. If it need not wait it reads again, and
// updates only if that second reading is above the interval; 22.2 twice therefore neither waits
// nor updates.
TEST_F(MainLoop, PacesOnTheTwoReadings) {
    const struct {
        const char* name;
        std::vector<float> readings;
        std::vector<float> updates;
        std::vector<DWORD> waits;
    } cases[] = {
        {"not due", {10.0f}, {}, {13}},
        {"just ticked", {0.0f}, {}, {23}},
        {"nearly due", {22.1f}, {}, {1}},
        {"second reading equals the interval", {22.2f, 22.2f}, {}, {}},
        {"second reading above it", {22.2f, 22.3f}, {22.3f}, {}},
        {"late: one update with all the time", {500.0f, 500.0f}, {500.0f}, {}},
        {"one update per pass", {23.0f, 23.0f, 23.0f, 23.0f}, {23.0f, 23.0f}, {}},
        {"update, then wait", {30.0f, 30.0f, 4.0f}, {30.0f}, {19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        createRenderingWindow();
        win32script::clearCalls();
        ScriptedTimer timer;
        timer.readings.assign(c.readings.begin(), c.readings.end());

        EXPECT_EQ(runMainLoopWith(timer, NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
        EXPECT_EQ(timer.ticks, c.updates);
        // Summed in the order the loop adds them and in float, so exact comparison is sound.
        EXPECT_EQ(regenElapsed, std::accumulate(c.updates.begin(), c.updates.end(), 0.0f));
        EXPECT_EQ(callsTo("InvalidateRect").size(), c.updates.size());
        // The last wait is the one the scripted timer ends the loop with.
        std::vector<DWORD> waits = waitTimeouts();
        ASSERT_FALSE(waits.empty());
        waits.pop_back();
        EXPECT_EQ(waits, c.waits);
        // Raised only around each update, back down after every pass that got past the first
        // reading.
        const std::size_t passesDue = (c.readings.size() - c.waits.size()) / 2;
        EXPECT_EQ(callsTo("SetPriorityClass").size(), 1 + c.updates.size() + passesDue);
    }
}

TEST_F(MainLoop, HeldToThePacingRuleOfEveryHost) {
    // Its interval is the scene's, and its first frame the paint at creation.
    for (const PacingCase& c : pacingCases) {
        // Cases for a first frame or for another interval cannot be played here, as this loop has
        // a fixed interval and its window is already painted.
        if (c.firstFrame || c.intervalMs != frameInterval) continue;
        SCOPED_TRACE(c.name);
        resetHost();
        createRenderingWindow();
        win32script::clearCalls();
        ScriptedTimer timer;
        // A pass that waits reads once; one past the wait reads again to update.
        if (c.waitMs > 0) {
            timer.readings = {c.sinceMs};
        } else {
            timer.readings = {c.sinceMs, c.sinceMs};
        }

        EXPECT_EQ(runMainLoopWith(timer, NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
        std::vector<DWORD> waits = waitTimeouts();
        ASSERT_FALSE(waits.empty());
        waits.pop_back();
        EXPECT_EQ(waits, c.waitMs > 0 ? std::vector<DWORD>{static_cast<DWORD>(c.waitMs)}
                                      : std::vector<DWORD>{});
        // An update shows up as one tick carrying the case's whole elapsed time; a case not due
        // leaves the list empty.
        EXPECT_EQ(timer.ticks,
                  c.dueNextPass ? std::vector<float>{c.sinceMs} : std::vector<float>{});
    }
}

TEST_F(MainLoop, UpdatesFollowTheFrameInterval) {
    // The real timer on the scripted clock: each wait lets the clock run on.
    quitAtWait(4);
    EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
    EXPECT_EQ(waitTimeouts(), (std::vector<DWORD>{23, 23, 23, 23}));
    EXPECT_EQ(regenElapsed, 69.0f);
    EXPECT_EQ(callsTo("InvalidateRect"),
              std::vector<std::string>(3, call("InvalidateRect", mainWindow, nullptr, 0)));
    // Each invalidation is painted in the next drain.
    EXPECT_EQ(callsTo("SwapBuffers").size(), 3u);
    EXPECT_EQ(callsTo("PeekMessageA").front(), call("PeekMessageA", nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(callsTo("MsgWaitForMultipleObjectsEx").front(),
              call("MsgWaitForMultipleObjectsEx", 0, 23, anyMessage, MWMO_INPUTAVAILABLE));
    // The mask every Windows version accepts.
    EXPECT_EQ(anyMessage, 0xFFu);
}

TEST_F(MainLoop, FirstWindows95WaitsWithThePlainCall) {
    // Simulates a user32 that lacks the Ex function, so the loop has to fall back to the older
    // call, whose arguments come in a different order.
    win32script::user32WithoutMsgWaitEx();
    quitAtWait(2);
    EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
    EXPECT_TRUE(callsTo("MsgWaitForMultipleObjectsEx").empty());
    EXPECT_EQ(
        callsTo("MsgWaitForMultipleObjects"),
        std::vector<std::string>(2, call("MsgWaitForMultipleObjects", 0, FALSE, 23, anyMessage)));
    // Two waits but one update, since the second wait ends in the quit message.
    EXPECT_EQ(regenElapsed, 23.0f);
}

TEST_F(MainLoop, ALateFrameIsOneBiggerUpdate) {
    int waits = 0;
    win32script::onWait([&](DWORD) {
        // Runs inside the wait, before the wait's own 23 ms are added to the clock.
        if (++waits == 1) win32script::advanceClock(1000);
        if (waits == 2) win32script::post(nullptr, WM_QUIT);
    });
    EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
    // 1000 in the hook plus the 23 the wait itself lasted.
    EXPECT_EQ(regenElapsed, 1023.0f);
    EXPECT_EQ(callsTo("InvalidateRect").size(), 1u);
}

// With nothing to animate the loop waits without a time limit, although 1000 ms have passed and a
// frame would otherwise be due. Either condition is enough by itself.
TEST_F(MainLoop, WaitsForMessagesOnlyWhilePausedOrClosing) {
    const struct {
        const char* name;
        bool paused;
        bool closing;
    } cases[] = {{"paused", true, false}, {"closing", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        createRenderingWindow();
        win32script::clearCalls();
        theTimer.setPaused(c.paused);
        // The timer's paused state and the host's flag are separate, so both are set to match a
        // real pause.
        frameTimerPaused = c.paused;
        passwordAccepted = c.closing;
        // A frame would long be due.
        win32script::advanceClock(1000);
        quitAtWait(1);
        EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
        EXPECT_EQ(waitTimeouts(), std::vector<DWORD>{INFINITE});
        EXPECT_TRUE(callsTo("InvalidateRect").empty());
        // The one call made even without a frame; no pass raised the priority.
        EXPECT_EQ(callsTo("SetPriorityClass").size(), 1u);
        theTimer.setPaused(false);
    }
}

// A timeout chosen from the reading alone could mistake 0 for a paused timer and wait for ever,
// leaving the picture still.
TEST_F(MainLoop, ReadingZeroOfARunningTimerIsNoPause) {
    // Right after a tick the reading is 0 too; the loop must still wake for the next frame.
    quitAtWait(2);
    runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS);
    EXPECT_EQ(waitTimeouts(), (std::vector<DWORD>{23, 23}));
}

TEST_F(MainLoop, QuitEndsTheLoopAtOnceInEveryState) {
    const struct {
        const char* name;
        bool paused;
        bool closing;
    } cases[] = {{"running", false, false}, {"paused", true, false}, {"closing", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        createRenderingWindow();
        theTimer.setPaused(c.paused);
        frameTimerPaused = c.paused;
        passwordAccepted = c.closing;
        win32script::advanceClock(1000);
        // The quit message is in the queue before the loop starts, so the loop must look there
        // before it waits or updates, even with 1000 ms already gone by.
        PostQuitMessage(0);
        win32script::clearCalls();
        EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);
        EXPECT_TRUE(waitTimeouts().empty());
        EXPECT_TRUE(callsTo("InvalidateRect").empty());
        theTimer.setPaused(false);
    }
}

TEST_F(MainLoop, QuitSequence) {
    const struct {
        RunMode mode;
        bool moduleLoaded;
    } cases[] = {{saver, true}, {saver, false}, {preview, true}, {preview, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", module " << c.moduleLoaded);
        resetHost();
        HWND window = createRenderingWindow();
        runMode = c.mode;
        win32script::provideModule("C:\\WINDOWS\\SYSTEM\\PASSWORD.CPL", {});
        if (c.moduleLoaded) {
            passwordModule = LoadLibraryExA("C:\\WINDOWS\\SYSTEM\\PASSWORD.CPL", nullptr, 0);
            passwordRoutineLoaded = true;
        }
        if (c.mode == saver) {
            BOOL previous;
            SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &previous, 0);
        }
        win32script::clearCalls();
        win32script::post(nullptr, WM_QUIT);
        EXPECT_EQ(runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS), 1);

        EXPECT_EQ(callsTo("FreeLibrary").size(), c.moduleLoaded ? 1u : 0u);
        EXPECT_TRUE(win32script::loadedModules().empty());
        EXPECT_EQ(callsTo("SystemParametersInfoA"),
                  c.mode == saver ? std::vector<std::string>{call("SystemParametersInfoA",
                                                                  SPI_SETSCREENSAVERRUNNING, 0, 0)}
                                  : std::vector<std::string>{});
        EXPECT_FALSE(win32script::screenSaverRunning());
        // Freed and flagged before the window goes.
        const std::vector<std::string>& log = win32script::calls();
        const auto destroyed = std::find(log.begin(), log.end(), call("DestroyWindow", window));
        for (const char* earlier : {"FreeLibrary(", "SystemParametersInfoA("}) {
            for (auto it = destroyed; it != log.end(); ++it) EXPECT_NE(it->rfind(earlier, 0), 0u);
        }
        EXPECT_EQ(callsTo("DestroyWindow"),
                  std::vector<std::string>{call("DestroyWindow", window)});
        EXPECT_FALSE(win32script::windowInfo(window).alive);
        EXPECT_TRUE(win32script::liveContexts().empty());
        // Our own destruction posts no second quit.
        EXPECT_FALSE(win32script::quitPosted());
    }
}

TEST_F(MainLoop, DispatchesTranslatedMessagesToTheWindow) {
    // Posted before the loop starts, so it is handled ahead of the quit message, which arrives
    // only at the first wait. heldKeys.up changes in the window procedure, which shows that the
    // message was dispatched as well as translated.
    win32script::post(mainWindow, WM_KEYDOWN, VK_UP);
    quitAtWait(1);
    runMainLoop(NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS);
    EXPECT_EQ(heldKeys.up, 1);
    const std::vector<std::string> translated = callsTo("TranslateMessage");
    ASSERT_FALSE(translated.empty());
    EXPECT_EQ(translated.front(), call("TranslateMessage", WM_KEYDOWN));
}

}  // namespace
