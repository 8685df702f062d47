/*
 * Feeds sequences of input events to a SaverEnding and checks which event, if any, ends the saver.
 * The detector remembers a position between events, so the order within a sequence matters and
 * each sequence gets a detector of its own.
 */
#include "host/saver_ending.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Sequence {
    const char* what;
    std::vector<InputEvent> events;
    // The index of the event that ends the saver; -1 for none.
    int endsAt;
};

TEST(SaverEnding, InputEndsItButEnterLeaveAndSmallDriftsDoNot) {
    using K = InputKind;
    // The pointer rows fix the slack at a distance of 10 from where the pointer entered. From
    // (100, 100), a move to (106, 108) is 6 and 8 away, exactly 10, and does not end it; (107,
    // 107.2) is about 10.04 away and does. Steps of 4 end it at 12, because they are measured from
    // the entry and not from the previous event.
    const Sequence sequences[] = {
        {"a key press", {{K::keyPress}}, 0},
        {"a key held from before is released", {{K::keyRelease}, {K::keyPress}}, 1},
        {"a button press", {{K::pointerEnter, 5, 5}, {K::buttonPress}}, 1},
        {"a button held from before is released", {{K::buttonRelease}}, -1},
        {"a scroll", {{K::axis}}, 0},
        {"a touch", {{K::touchDown}}, 0},
        {"sway maps the surface: enter, leave, enter",
         {{K::pointerEnter, 640, 360}, {K::pointerLeave}, {K::pointerEnter, 640, 360}},
         -1},
        {"the pointer rests where it entered",
         {{K::pointerEnter, 640, 360}, {K::pointerMotion, 640, 360}},
         -1},
        {"drifts of up to the slack",
         {{K::pointerEnter, 100, 100}, {K::pointerMotion, 106, 108}, {K::pointerMotion, 90, 100}},
         -1},
        {"moved just past the slack",
         {{K::pointerEnter, 100, 100}, {K::pointerMotion, 107, 107.2}},
         1},
        {"small steps that add up",
         {{K::pointerEnter, 0, 0},
          {K::pointerMotion, 4, 0},
          {K::pointerMotion, 8, 0},
          {K::pointerMotion, 12, 0}},
         3},
        // Positions are per surface: entering the next output is no movement.
        {"entering another output far away",
         {{K::pointerEnter, 1270, 360},
          {K::pointerLeave},
          {K::pointerEnter, 5, 360},
          {K::pointerMotion, 8, 362}},
         -1},
        {"motion without an enter measures from its first position",
         {{K::pointerMotion, 50, 50}, {K::pointerMotion, 55, 50}, {K::pointerMotion, 70, 50}},
         2},
    };
    for (const Sequence& sequence : sequences) {
        SaverEnding ending;
        int endedAt = -1;
        // Stops at the first event that ends the saver, so endedAt is that event's index, or stays
        // -1.
        for (int i = 0; i < static_cast<int>(sequence.events.size()) && endedAt < 0; ++i)
            if (ending.ends(sequence.events[static_cast<unsigned>(i)])) endedAt = i;
        EXPECT_EQ(endedAt, sequence.endsAt) << sequence.what;
    }
}

}  // namespace
