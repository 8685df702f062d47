/*
 * Runs a FrameTimer against a recorded host whose clock and timer-period grants the tests script,
 * so elapsed times can be compared exactly. The constructor reads the clock and probes for a
 * period, which is why the clock and the refusals are set before a timer is built. The destructor
 * gives the period back, so tests of the release let the timer leave an inner scope before they
 * read the call log.
 */
#include "core/frame_timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/host_services/recording_host.h"

namespace {

class FrameTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hostrec::reset();
        // A start other than 0 keeps a creation time that was never read from passing for a real
        // one.
        hostrec::setClock(1000);
    }
    void TearDown() override { hostrec::reset(); }
};

std::vector<std::string> endPeriodCalls() {
    std::vector<std::string> out;
    for (const std::string& call : hostrec::calls())
        if (call.rfind("hostReleaseTimerPeriod(", 0) == 0) out.push_back(call);
    return out;
}

TEST_F(FrameTimerTest, ProbeTakesTheFirstGrantedPeriodAndReleasesIt) {
    struct Case {
        std::set<unsigned> refused;
        bool refuseAll;
        int expectedPeriod;
        std::size_t expectedBeginCalls;
        std::string expectedEnd;
    };
    // The probe counts up from 1 and stops at the first grant: with 1 to 3 refused it makes four
    // requests and holds 4. With everything refused it stops after 99 requests and reports -1,
    // which reaches the release as the largest unsigned value.
    const Case cases[] = {
        {{}, false, 1, 1, "hostReleaseTimerPeriod(1)"},
        {{1, 2, 3}, false, 4, 4, "hostReleaseTimerPeriod(4)"},
        // The first grant ends the probe, whatever lies above it.
        {{1, 3}, false, 2, 2, "hostReleaseTimerPeriod(2)"},
        {{},
         true,
         -1,
         99,
         "hostReleaseTimerPeriod(" + std::to_string(static_cast<unsigned>(-1)) + ")"},
    };
    for (const Case& c : cases) {
        hostrec::reset();
        hostrec::setClock(1000);
        if (c.refuseAll) hostrec::refuseAllTimerPeriods();
        hostrec::refuseTimerPeriods(c.refused);
        {
            FrameTimer timer;
            EXPECT_EQ(timer.timerPeriod(), c.expectedPeriod);
            const auto& calls = hostrec::calls();
            ASSERT_EQ(calls.size(), c.expectedBeginCalls);
            for (std::size_t i = 0; i < calls.size(); ++i)
                EXPECT_EQ(calls[i], "hostRequestTimerPeriod(" + std::to_string(i + 1) + ")");
        }
        EXPECT_EQ(endPeriodCalls(), std::vector<std::string>{c.expectedEnd});
    }
}

// Given back while nothing is drawn and asked for again after: every request
// is matched by one release by the end, however the run ends.
TEST_F(FrameTimerTest, ThePeriodGivenBackIsAskedForAgainAndReleasedOnce) {
    const struct {
        const char* name;
        std::vector<bool> holds;
        bool refuseAgain;
        std::vector<std::string> calls;
    } cases[] = {
        {"given back and taken again",
         {false, true},
         false,
         {"hostReleaseTimerPeriod(1)", "hostRequestTimerPeriod(1)", "hostReleaseTimerPeriod(1)"}},
        {"given back at the end", {false}, false, {"hostReleaseTimerPeriod(1)"}},
        {"the same twice",
         {false, false, true, true},
         false,
         {"hostReleaseTimerPeriod(1)", "hostRequestTimerPeriod(1)", "hostReleaseTimerPeriod(1)"}},
        {"refused when asked again",
         {false, true},
         true,
         {"hostReleaseTimerPeriod(1)", "hostRequestTimerPeriod(1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostrec::reset();
        {
            FrameTimer timer;
            // Drops the constructor's request, so the expected lists start with what holdPeriod
            // does.
            hostrec::clearCalls();
            // Armed after construction: the probe still gets 1 and the refusal meets the later
            // request. Nothing is then held, so the destructor adds no release.
            if (c.refuseAgain) hostrec::refuseTimerPeriods({1});
            for (bool hold : c.holds) timer.holdPeriod(hold);
        }
        EXPECT_EQ(hostrec::calls(), c.calls);
    }
    // None granted: nothing to give back before the end, which hands back -1 as ever.
    hostrec::reset();
    hostrec::refuseAllTimerPeriods();
    {
        FrameTimer timer;
        hostrec::clearCalls();
        timer.holdPeriod(false);
        timer.holdPeriod(true);
    }
    EXPECT_EQ(endPeriodCalls(),
              std::vector<std::string>{"hostReleaseTimerPeriod(" +
                                       std::to_string(static_cast<unsigned>(-1)) + ")"});
    // One call in the whole log means neither holdPeriod call reached the host.
    EXPECT_EQ(hostrec::calls().size(), 1u);
}

TEST_F(FrameTimerTest, MeasuresFromConstructionThenFromEachTick) {
    FrameTimer timer;
    EXPECT_EQ(timer.creationTime(), 1000.0f);
    EXPECT_EQ(timer.sinceLastTick(), 0.0f);
    hostrec::advanceClock(30);
    EXPECT_EQ(timer.sinceLastTick(), 30.0f);
    EXPECT_EQ(timer.sinceLastTick(), 30.0f);  // reading alone starts no interval
    // tick returns the interval and starts the next one at this reading, 1030, so the later 23 ms
    // end at 1053.
    EXPECT_EQ(timer.tick(), 30.0f);
    EXPECT_EQ(timer.sinceLastTick(), 0.0f);
    EXPECT_EQ(timer.tick(), 0.0f);  // same millisecond
    hostrec::advanceClock(23);
    EXPECT_EQ(timer.tick(), 23.0f);
    EXPECT_EQ(timer.readClock(), 1053.0f);
    EXPECT_EQ(timer.creationTime(), 1000.0f);
}

// Both readings are 0 during the pause, and resuming takes a new start: of 10 + 5000 + 40 + 7 ms
// the caller gets the last 7.
TEST_F(FrameTimerTest, PausedTimeNeverReachesTheCaller) {
    FrameTimer timer;
    hostrec::advanceClock(10);
    timer.setPaused(true);
    hostrec::advanceClock(5000);
    EXPECT_EQ(timer.sinceLastTick(), 0.0f);
    EXPECT_EQ(timer.tick(), 0.0f);
    hostrec::advanceClock(40);
    // Resuming restarts the interval: the 10 ms before the pause are gone too.
    timer.setPaused(false);
    EXPECT_EQ(timer.sinceLastTick(), 0.0f);
    hostrec::advanceClock(7);
    EXPECT_EQ(timer.sinceLastTick(), 7.0f);
    EXPECT_EQ(timer.tick(), 7.0f);
}

TEST_F(FrameTimerTest, ResumeOnARunningTimerRestartsTheInterval) {
    FrameTimer timer;
    hostrec::advanceClock(15);
    // Resuming needs no earlier pause to take effect: the 15 ms before it are dropped and the tick
    // gives 4.
    timer.setPaused(false);
    hostrec::advanceClock(4);
    EXPECT_EQ(timer.tick(), 4.0f);
}

// The difference has to be taken in 32-bit unsigned arithmetic before it becomes a float. Near
// 3000000000 floats lie 256 apart, so a 17 ms step would be lost or distorted, while 0x00000005 -
// 0xFFFFFFF0 wraps to 21.
TEST_F(FrameTimerTest, IntervalsAreExactAtAnyUptimeAndAcrossTheWrap) {
    struct Case {
        std::uint32_t start;
        std::uint32_t step;
        float expected;
    };
    const Case cases[] = {
        {16777215u, 1u, 1.0f},      // 2^24: floats of the reading would stop here
        {3000000000u, 17u, 17.0f},  // about 35 days of uptime
        {0xFFFFFFF0u, 21u, 21.0f},  // 0xFFFFFFF0 -> 0x00000005
        {0xFFFFFFFFu, 1u, 1.0f},    // the wrap itself
        {0xFFFFFF00u, 0x1000u, 4096.0f},
    };
    for (const Case& c : cases) {
        hostrec::setClock(c.start);
        FrameTimer timer;
        hostrec::advanceClock(c.step);
        EXPECT_EQ(timer.sinceLastTick(), c.expected) << c.start;
        EXPECT_EQ(timer.tick(), c.expected) << c.start;
        hostrec::advanceClock(c.step);
        EXPECT_EQ(timer.tick(), c.expected) << c.start;
    }
}

TEST_F(FrameTimerTest, ResumeAcrossTheWrapMeasuresFromTheResume) {
    hostrec::setClock(0xFFFFFF00u);
    FrameTimer timer;
    timer.setPaused(true);
    // 512 ms pass during the pause, with the wrap among them; none of them may show in the 9.
    hostrec::setClock(0x00000100u);
    timer.setPaused(false);
    hostrec::advanceClock(9);
    EXPECT_EQ(timer.sinceLastTick(), 9.0f);
    EXPECT_EQ(timer.tick(), 9.0f);
}

TEST_F(FrameTimerTest, AveragesSecondsPerTickWhileOn) {
    FrameTimer timer;
    timer.tick();
    timer.setAveraging(true);
    for (int i = 0; i < 10; ++i) {
        hostrec::advanceClock(20);
        timer.tick();
    }
    EXPECT_FLOAT_EQ(timer.averageSecondsPerTick(), 0.02f);

    // A tick while paused leaves the average alone, and the paused span is
    // taken out of it on resume.
    timer.setPaused(true);
    hostrec::advanceClock(3000);
    timer.tick();
    EXPECT_FLOAT_EQ(timer.averageSecondsPerTick(), 0.02f);
    timer.setPaused(false);
    for (int i = 0; i < 10; ++i) {
        hostrec::advanceClock(40);
        timer.tick();
    }
    // Twenty counted ticks cover 10 * 20 + 10 * 40 = 600 ms, so the mean is 30 ms. With the 3000
    // ms pause left in it would be 0.18.
    EXPECT_FLOAT_EQ(timer.averageSecondsPerTick(), 0.03f);

    timer.setAveraging(false);
    EXPECT_EQ(timer.averageSecondsPerTick(), 0.0f);
    hostrec::advanceClock(20);
    timer.tick();
    EXPECT_EQ(timer.averageSecondsPerTick(), 0.0f);
    // Switching on again counts from scratch.
    timer.setAveraging(true);
    hostrec::advanceClock(50);
    // One tick of 50 ms since switching on; the 600 ms counted earlier would pull the mean away
    // from 0.05.
    timer.tick();
    EXPECT_FLOAT_EQ(timer.averageSecondsPerTick(), 0.05f);
}

TEST_F(FrameTimerTest, AveragingAcrossTheWrap) {
    // The clock reads 100 ms short of 2^32, so the fifth step lands on 0 and the ten steps still
    // sum to 200 ms.
    hostrec::setClock(0xFFFFFFFFu - 99u);
    FrameTimer timer;
    timer.setAveraging(true);
    for (int i = 0; i < 10; ++i) {
        hostrec::advanceClock(20);
        timer.tick();
    }
    EXPECT_FLOAT_EQ(timer.averageSecondsPerTick(), 0.02f);
}

}  // namespace
