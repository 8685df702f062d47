// The scene's time as the hosts hold it: no time while nobody sees the view,
// and no step longer than the host allows.
#include "render/scene_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/host_services/recording_host.h"

namespace {

constexpr float noLimit = std::numeric_limits<float>::infinity();

class SceneTime : public ::testing::Test {
  protected:
    void SetUp() override {
        hostrec::reset();
        sceneTakeStep();
    }
    void TearDown() override {
        sceneSeenAgain();
        sceneLimitStep(noLimit);
    }
};

TEST_F(SceneTime, ASlowFrameKeepsItsTimeAPauseIsCutToTheLongestStep) {
    struct Case {
        std::uint32_t elapsedMs;
        float limitMs;
        float stepMs;
    };
    const Case cases[] = {
        {0, 250.0f, 0.0f},
        {22, 250.0f, 22.0f},
        // The slowest software GL's frame, at 1920x1080, is made up in full.
        {45, 250.0f, 45.0f},
        {250, 250.0f, 250.0f},
        {251, 250.0f, 250.0f},
        // A machine that slept an hour, a tab stalled for a day.
        {3600000, 250.0f, 250.0f},
        {86400000, 250.0f, 250.0f},
        // With no limit (the hosts that sleep between frames) a late frame is made up whole.
        {86400000, noLimit, 86400000.0f},
    };
    for (const Case& c : cases) {
        sceneLimitStep(c.limitMs);
        hostrec::advanceClock(c.elapsedMs);
        // The loop's check of a frame due sees the whole time.
        EXPECT_EQ(sceneMsSinceStep(), static_cast<float>(c.elapsedMs)) << c.elapsedMs;
        EXPECT_EQ(sceneTakeStep(), c.stepMs) << c.elapsedMs;
    }
}

TEST_F(SceneTime, UnseenNoTimePassesSeenAgainItCountsFromThen) {
    hostrec::advanceClock(10);
    sceneUnseen();
    hostrec::advanceClock(60000);
    EXPECT_EQ(sceneMsSinceStep(), 0.0f);
    EXPECT_EQ(sceneTakeStep(), 0.0f);
    // Told twice, it is still one span: one return ends it.
    sceneUnseen();
    hostrec::advanceClock(1000);
    sceneSeenAgain();
    hostrec::advanceClock(22);
    EXPECT_EQ(sceneMsSinceStep(), 22.0f);
    // A view seen all along keeps its step: the time before the word counts.
    sceneSeenAgain();
    hostrec::advanceClock(3);
    EXPECT_EQ(sceneTakeStep(), 25.0f);
}

}  // namespace
