#include "render/scene_replay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "core/time_steps.h"
#include "render/scene.h"
#include "render/scene_state.h"
#include "tests/gl/recording_gl.h"

namespace {

// Everything an update can change, bit for bit: the disc, its clock, the
// view, and where the random sequence stands.
std::vector<std::uint32_t> sceneState() {
    std::vector<std::uint32_t> words;
    auto add = [&](float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        words.push_back(bits);
    };
    words.push_back(static_cast<std::uint32_t>(theCloud.particleCount));
    words.push_back(static_cast<std::uint32_t>(theCloud.capacity));
    add(theCloud.radius);
    for (int i = 0; i < theCloud.particleCount; ++i) {
        const Particle& p = theCloud.particles[i];
        words.push_back(static_cast<std::uint32_t>(p.lifeState));
        for (float v : {p.orbit.x, p.orbit.y, p.orbit.z, p.driftRate, p.driftSpeed, p.spinSpeed,
                        p.spinScale, p.colour.red, p.colour.green, p.colour.blue, p.colour.alpha})
            add(v);
    }
    for (float v : {regenElapsed, viewAngles.x, viewAngles.y, viewAngles.z, viewDistance}) add(v);
    words.push_back(static_cast<std::uint32_t>(randomNext()));
    return words;
}

std::uint64_t fnv(const std::vector<std::uint32_t>& words) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint32_t w : words) hash = (hash ^ w) * 1099511628211ull;
    return hash;
}

// The main loop's own way: every update, one frame interval at a time.
void stepByStep(double timeMs) {
    double remaining = timeMs;
    for (float step; (step = nextTimeStep(remaining, frameInterval)) != 0.0f;) updateScene(step);
}

class SceneReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glrec::reset();
        heldKeys = HeldKeys{0, 0, 0, 0, 0, 0, 0, 0};
        viewAngles = Vector3(startAngleX, 0.0f, 0.0f);
        viewDistance = startDistance;
    }
    // The state after `timeMs` from the seeded start (its clock then set to
    // `clock`), by the replay or step by step.
    std::vector<std::uint32_t> after(double timeMs, bool replay, float clock = 0.0f,
                                     std::uint32_t seed = 7) {
        SetUp();
        initSceneSeeded(640, 480, seed);
        regenElapsed = clock;
        if (replay)
            advanceSceneBy(timeMs);
        else
            stepByStep(timeMs);
        return sceneState();
    }
};

TEST_F(SceneReplayTest, GivesTheStateOfEveryUpdateAcrossNewDiscs) {
    struct Case {
        double timeMs;
        float clock;
    };
    const Case cases[] = {
        {0.0, 0.0f},
        {1.0, 0.0f},
        {22.2, 0.0f},
        {119999.0, 0.0f},  // the first disc's last moments
        {120000.0, 0.0f},  // its life ends within the last step
        {120030.0, 0.0f},  // the second disc's first step or two
        {240021.5, 0.0f},  // two lives and a fraction of a step
        {1000000.25, 0.0f},
        {130000.0, 60000.0f},     // a disc half through its life at the start
        {50.0, regenPeriod},      // Insert: the next update brings a new disc
        {360000.0, regenPeriod},  // and lives go on from there
    };
    for (const Case& c : cases) {
        const auto replayed = after(c.timeMs, true, c.clock);
        const auto stepped = after(c.timeMs, false, c.clock);
        EXPECT_EQ(replayed, stepped) << c.timeMs << " ms from a clock of " << c.clock;
    }
}

TEST_F(SceneReplayTest, ADayGivesTheStateOfEveryUpdate) {
    // The states step by step (3.9 million updates, ten seconds natively),
    // hashed once from stepByStep above.
    struct Case {
        double timeMs;
        std::uint32_t seed;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {86400000.0, 7, 0xdccf803d6df39325ull},
        {86399999.75, 42, 0xaf02b085f2bed8a9ull},
        {43210987.5, 3, 0xe99954322cbad480ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnv(after(c.timeMs, true, 0.0f, c.seed)), c.hash) << std::hex << c.timeMs;
}

TEST_F(SceneReplayTest, AHeldKeyTurnsTheViewWithEveryUpdate) {
    SetUp();
    initSceneSeeded(640, 480, 7);
    heldKeys.left = 1;
    advanceSceneBy(250000.0);
    const auto replayed = sceneState();
    SetUp();
    initSceneSeeded(640, 480, 7);
    heldKeys.left = 1;
    stepByStep(250000.0);
    EXPECT_EQ(replayed, sceneState());
    EXPECT_NE(viewAngles.y, 0.0f);
}

}  // namespace
