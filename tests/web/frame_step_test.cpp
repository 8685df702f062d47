// The longest step the page hands the scene: a pause is no jump.
#include "web/frame_step.h"

#include <gtest/gtest.h>

namespace {

TEST(PageStep, ASlowFrameKeepsItsTimeAPauseIsCut) {
    struct Case {
        float elapsedMs;
        float stepMs;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {22.2f, 22.2f},
        // The slowest software GL's frame, at 1920x1080, is made up in full.
        {45.0f, 45.0f},
        {longestStepMs, longestStepMs},
        {250.5f, longestStepMs},
        // A machine that slept an hour, a tab stalled for a day.
        {3600000.0f, longestStepMs},
        {86400000.0f, longestStepMs},
    };
    for (const Case& c : cases) EXPECT_EQ(pageStepMs(c.elapsedMs), c.stepMs) << c.elapsedMs;
}

}  // namespace
