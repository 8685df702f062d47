/*
 * Feeds FpsCounter evenly spaced timestamps from a made-up clock and compares its text.
 */
#include "host/fps_counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(FpsCounter, FramesOverEachSecondAcrossTheClocksWrap) {
    struct Case {
        const char* name;
        std::uint32_t startMs;
        std::uint32_t stepMs;
        int frames;  // presented, the first one included
        const char* expected;
    };
    const Case cases[] = {
        {"under a second: nothing yet", 0, 20, 50, ""},
        {"a second at 50", 0, 20, 51, "FPS: 50.0"},
        {"the clock wraps", 0xFFFFFE00u, 20, 51, "FPS: 50.0"},
        {"the frame interval", 5000, 22, 47, "FPS: 45.5"},
        {"slow frames", 0, 2000, 2, "FPS: 0.5"},
        {"refreshed each second", 0, 25, 81, "FPS: 40.0"},
    };
    for (const Case& c : cases) {
        FpsCounter counter;
        std::uint32_t now = c.startMs;
        // The rate counts intervals, not frames: 51 frames 20 ms apart span 1000 ms and give 50.0,
        // while 47 frames 22 ms apart give 46 / 1.012 s = 45.5. The unsigned clock wraps to 0 by
        // itself.
        for (int i = 0; i < c.frames; ++i, now += c.stepMs) counter.frameAt(now);
        EXPECT_EQ(counter.text(), c.expected) << c.name;
    }
}

TEST(FpsCounter, ASlowerSecondReplacesTheFigure) {
    FpsCounter counter;
    std::uint32_t now = 0;
    for (int i = 0; i <= 50; ++i, now += 20) counter.frameAt(now);
    EXPECT_EQ(counter.text(), "FPS: 50.0");
    // The loop left now at 1020; back at 1000, ten steps of 100 end at 2000, giving 10.0.
    now -= 20;
    for (int i = 0; i < 10; ++i) counter.frameAt(now += 100);
    EXPECT_EQ(counter.text(), "FPS: 10.0");
}

}  // namespace
