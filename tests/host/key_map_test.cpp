// The keysym table, held to X11's own names of the keys: the numbers are
// X11's and xkbcommon's alike.
#include "host/key_map.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "render/scene.h"
#include "render/scene_state.h"
#include "tests/host/view_keys_fixture.h"

namespace {

TEST_F(ViewKeys, ViewKeysAreHeldWhileDownAsOnWindows) {
    struct Case {
        std::uint32_t keys[3];  // main key, keypad with Num Lock off, keypad with it on
        unsigned char HeldKeys::*flag;
    };
    const Case cases[] = {
        {{XK_Up, XK_KP_Up, XK_KP_8}, &HeldKeys::up},
        {{XK_Down, XK_KP_Down, XK_KP_2}, &HeldKeys::down},
        {{XK_Left, XK_KP_Left, XK_KP_4}, &HeldKeys::left},
        {{XK_Right, XK_KP_Right, XK_KP_6}, &HeldKeys::right},
        {{XK_Prior, XK_KP_Prior, XK_KP_9}, &HeldKeys::pageUp},
        {{XK_Home, XK_KP_Home, XK_KP_7}, &HeldKeys::home},
        {{XK_KP_Add, XK_KP_Add, XK_KP_Add}, &HeldKeys::plus},
        {{XK_Return, XK_KP_Enter, XK_KP_Enter}, &HeldKeys::enter},
    };
    for (const Case& c : cases) {
        for (std::uint32_t key : c.keys) {
            EXPECT_EQ(applyKeysym(key, true), KeyOutcome::handled) << key;
            EXPECT_EQ(heldKeys.*c.flag, 1) << key;
            EXPECT_EQ(heldCount(), 1) << key;
            EXPECT_EQ(applyKeysym(key, false), KeyOutcome::handled) << key;
            EXPECT_EQ(heldKeys.*c.flag, 0) << key;
        }
    }
}

TEST_F(ViewKeys, InsertBringsANewDiscDeleteTheStartViewQAndEscapeQuit) {
    for (std::uint32_t key : {XK_Insert, XK_KP_Insert, XK_KP_0}) {
        regenElapsed = 5.0f;
        EXPECT_EQ(applyKeysym(key, false), KeyOutcome::none) << key;  // acts on the way down only
        EXPECT_EQ(regenElapsed, 5.0f) << key;
        EXPECT_EQ(applyKeysym(key, true), KeyOutcome::handled) << key;
        EXPECT_EQ(regenElapsed, regenPeriod) << key;
    }
    for (std::uint32_t key : {XK_Delete, XK_KP_Delete, XK_KP_Decimal}) {
        viewAngles = Vector3(10.0f, 20.0f, 30.0f);
        viewDistance = 7.0f;
        EXPECT_EQ(applyKeysym(key, true), KeyOutcome::handled) << key;
        EXPECT_EQ(viewAngles, Vector3(startAngleX, 0.0f, 0.0f)) << key;
        EXPECT_EQ(viewDistance, startDistance) << key;
    }
    for (std::uint32_t key : {XK_q, XK_Q, XK_Escape}) {
        EXPECT_EQ(applyKeysym(key, true), KeyOutcome::quit) << key;
        EXPECT_EQ(applyKeysym(key, false), KeyOutcome::none) << key;
    }
    // Any other key does nothing: the daemon, not the module, ends the saver.
    for (std::uint32_t key : {XK_a, XK_space, XK_F4, XK_Num_Lock}) {
        EXPECT_EQ(applyKeysym(key, true), KeyOutcome::none) << key;
        EXPECT_EQ(applyKeysym(key, false), KeyOutcome::none) << key;
    }
}

}  // namespace
