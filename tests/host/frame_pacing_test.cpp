/*
 * Checks frameDue and frameWaitMs against the shared pacingCases table, and the conversion of
 * microseconds to the float milliseconds they take.
 */
#include "host/frame_pacing.h"

#include <gtest/gtest.h>

#include "render/scene.h"
#include "tests/host/pacing_cases.h"

namespace {

TEST(FramePacing, EveryCaseOfTheRule) {
    for (const PacingCase& c : pacingCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frameDue(c.firstFrame, c.sinceMs, c.intervalMs), c.due);
        // The same expectation as without the last argument: the short call must behave as
        // ExactInterval::due.
        EXPECT_EQ(frameDue(c.firstFrame, c.sinceMs, c.intervalMs, ExactInterval::due), c.due);
        EXPECT_EQ(frameDue(c.firstFrame, c.sinceMs, c.intervalMs, ExactInterval::nextPass),
                  c.dueNextPass);
        EXPECT_EQ(frameWaitMs(c.sinceMs, c.intervalMs), c.waitMs);
    }
}

TEST(FramePacing, DelayInMicrosecondsIsTheFrameInterval) {
    // EXPECT_EQ compares floats exactly, so the conversion must land on the very float 22.2f.
    EXPECT_EQ(frameIntervalMs(22200), 22.2f);
    EXPECT_EQ(frameIntervalMs(frameIntervalMicroseconds), frameInterval);
    EXPECT_EQ(frameIntervalMs(0), 0.0f);
    EXPECT_EQ(frameIntervalMs(5000000), 5000.0f);
    EXPECT_EQ(frameIntervalMs(1), 0.001f);
}

}  // namespace
