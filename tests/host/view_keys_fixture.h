#pragma once

#include <gtest/gtest.h>

#include "render/scene.h"
#include "render/scene_state.h"

// The view state a key table writes through the scene's way in, back at the
// start before each test.
class ViewKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        heldKeys = HeldKeys{0, 0, 0, 0, 0, 0, 0, 0};
        viewAngles = Vector3(startAngleX, 0.0f, 0.0f);
        viewDistance = startDistance;
        regenElapsed = 0.0f;
    }

    // How many view keys are held.
    static int heldCount() {
        int held = 0;
        for (unsigned char v : {heldKeys.up, heldKeys.down, heldKeys.pageUp, heldKeys.home,
                                heldKeys.left, heldKeys.right, heldKeys.plus, heldKeys.enter})
            held += v;
        return held;
    }
};
