#include "x11/frame_pacing.h"

#include <gtest/gtest.h>

#include "render/scene.h"

namespace {

TEST(FramePacing, TheWaitIsTheRestOfTheFrameRoundedUpAndNeverNegative) {
    struct Case {
        float since;
        float interval;
        int expected;
    };
    const Case cases[] = {
        {0.0f, 22.2f, 23},
        {22.0f, 22.2f, 1},  // the last fraction is waited for, not spun on
        {22.2f, 22.2f, 0},
        {23.0f, 22.2f, 0},
        {500.0f, 22.2f, 0},  // long overdue: still 0, never negative
        {0.0f, 0.0f, 0},     // -delay 0: back to back
        {3.0f, 0.0f, 0},
        {1.0f, 5000.0f, 4999},
        {0.0f, 2147483.647f, 2147484},  // the longest delay accepted
        {0.0f, 1e30f, 2147483520},      // capped to what poll takes
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameWaitMs(c.since, c.interval), c.expected) << c.since << " of " << c.interval;
}

TEST(FramePacing, DelayInMicrosecondsIsTheFrameInterval) {
    EXPECT_EQ(frameIntervalMs(22200), 22.2f);
    EXPECT_EQ(frameIntervalMs(22200), frameInterval);
    EXPECT_EQ(frameIntervalMs(0), 0.0f);
    EXPECT_EQ(frameIntervalMs(5000000), 5000.0f);
    EXPECT_EQ(frameIntervalMs(1), 0.001f);
}

}  // namespace
