/*
 * Feeds OutputSet the events a compositor would send and checks which outputs it then calls due.
 * An output joins with add and can draw once configured; presented makes it wait, and frameDone
 * ends the wait. dueToDraw lists the configured outputs that are not waiting and have not yet
 * shown the given state.
 */
#include "wayland/output_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Names = std::vector<std::uint32_t>;

// Two outputs as sway announces them: globals, modes and scales, then each
// layer surface's configure.
OutputSet twoOutputs() {
    OutputSet set;
    EXPECT_TRUE(set.add(5));
    EXPECT_TRUE(set.add(7));
    set.setMode(5, 1920, 1080);
    set.setMode(7, 2560, 1440);
    // The 2560x1440 mode at scale 2 agrees with the 1280x720 configure below; output 5 is given no
    // scale.
    set.setScale(7, 2);
    set.configure(5, 1920, 1080);
    set.configure(7, 1280, 720);
    return set;
}

TEST(OutputSet, EachOutputDrawsAtItsOwnSizeAndScaleOnceConfigured) {
    OutputSet set;
    set.add(5);
    set.setScale(5, 2);
    EXPECT_EQ(set.dueToDraw(1), Names{}) << "nothing draws before its configure";
    set.configure(5, 1280, 720);
    EXPECT_EQ(set.dueToDraw(1), Names{5});
    // The buffer is the configured size times the scale: 1280 * 2 = 2560 and 720 * 2 = 1440.
    EXPECT_EQ(set.find(5)->bufferWidth(), 2560);
    EXPECT_EQ(set.find(5)->bufferHeight(), 1440);
    EXPECT_FALSE(set.add(5)) << "a name is one output";
    set.setScale(5, 0);
    EXPECT_EQ(set.find(5)->scale, 1) << "a scale below 1 counts as 1";
}

TEST(OutputSet, AConfigureOfZeroTakesTheModeOverTheScaleOrTheFallback) {
    struct Case {
        int modeWidth, modeHeight, scale, width, height, expectedWidth, expectedHeight;
    };
    // In the third case 3840 / 2 = 1920 and 2160 / 2 = 1080. In the fourth the given width of 800
    // stands and just the height comes from the mode.
    const Case cases[] = {
        {0, 0, 1, 0, 0, OutputSet::fallbackWidth, OutputSet::fallbackHeight},
        {1920, 1080, 1, 0, 0, 1920, 1080},
        {3840, 2160, 2, 0, 0, 1920, 1080},
        {3840, 2160, 2, 800, 0, 800, 1080},  // each side on its own
        {1920, 1080, 1, 640, 480, 640, 480},
    };
    for (const Case& c : cases) {
        OutputSet set;
        set.add(3);
        set.setMode(3, c.modeWidth, c.modeHeight);
        set.setScale(3, c.scale);
        set.configure(3, c.width, c.height);
        EXPECT_EQ(set.find(3)->width, c.expectedWidth) << c.modeWidth << " " << c.width;
        EXPECT_EQ(set.find(3)->height, c.expectedHeight) << c.modeHeight << " " << c.height;
    }
}

TEST(OutputSet, ASurfaceDrawsEachStateOnceAndOnlyAfterItsFrameCallback) {
    OutputSet set = twoOutputs();
    EXPECT_EQ(set.dueToDraw(1), (Names{5, 7}));
    set.presented(5, 1);
    set.presented(7, 1);
    EXPECT_EQ(set.dueToDraw(1), Names{}) << "no callback yet";
    set.frameDone(5);
    EXPECT_EQ(set.dueToDraw(1), Names{}) << "the callback came, but the state is the one shown";
    EXPECT_EQ(set.dueToDraw(2), Names{5});
    // 7 gets no callbacks (hidden): it pauses while 5 goes on.
    for (std::uint64_t state = 2; state < 6; ++state) {
        // 7 presented state 1 and is still waiting, so it stays out however far the state moves
        // on.
        EXPECT_EQ(set.dueToDraw(state), Names{5}) << state;
        set.presented(5, state);
        set.frameDone(5);
    }
    set.frameDone(7);
    // 5 last showed state 5 and 7 last showed state 1; 7 goes straight to 6, and states 2 to 5 are
    // not made up for.
    EXPECT_EQ(set.dueToDraw(6), (Names{5, 7})) << "back, it shows the newest state";
}

TEST(OutputSet, ARemovedOrClosedOutputGoesAloneAndANewOneJoins) {
    OutputSet set = twoOutputs();
    // Leaves 5 waiting for its callback, so that the check after the removal can tell whether its
    // state was disturbed.
    set.presented(5, 1);
    EXPECT_TRUE(set.remove(7));
    EXPECT_FALSE(set.remove(7)) << "its layer surface's closed, then its global_remove";
    EXPECT_FALSE(set.remove(42)) << "a global that was never an output";
    EXPECT_EQ(set.find(7), nullptr);
    ASSERT_NE(set.find(5), nullptr);
    EXPECT_TRUE(set.find(5)->awaitingFrame) << "the other goes on as it was";
    // Events for an output already gone are ignored.
    set.setScale(7, 3);
    set.configure(7, 10, 10);
    set.frameDone(7);
    // Must not bring 7 back: the count below stays at one.
    set.presented(7, 2);
    EXPECT_EQ(set.views().size(), 1u);

    set.add(9);
    set.configure(9, 1024, 768);
    set.frameDone(5);
    // 9 has presented nothing, so it is due without a callback; 5 needed its frameDone first.
    EXPECT_EQ(set.dueToDraw(2), (Names{5, 9}));
    EXPECT_TRUE(set.remove(5));
    EXPECT_TRUE(set.remove(9));
    EXPECT_EQ(set.dueToDraw(3), Names{}) << "no outputs: nothing to draw, nothing fails";
}

TEST(OutputSet, AReconfiguredSurfaceKeepsWaitingForItsCallback) {
    OutputSet set = twoOutputs();
    set.presented(5, 1);
    // The new size counts at once, but the wait from state 1 remains, so state 2 is due for 7
    // alone until the callback comes.
    set.configure(5, 1280, 1024);
    EXPECT_EQ(set.find(5)->bufferWidth(), 1280);
    EXPECT_EQ(set.dueToDraw(2), Names{7});
    set.frameDone(5);
    EXPECT_EQ(set.dueToDraw(2), (Names{5, 7}));
}

}  // namespace
