// GoogleTest first: Xlib's None macro would break its headers.
// clang-format off
#include <gtest/gtest.h>

#include "x11/visual_alpha.h"
// clang-format on

namespace {

// Only a depth with bits beyond the colour masks holds alpha.
TEST(VisualAlpha, OnlyBitsBeyondTheColourMasksHoldAlpha) {
    const struct {
        const char* name;
        int depth;
        unsigned long red, green, blue;
        bool holds;
    } cases[] = {
        {"depth 24", 24, 0xff0000, 0xff00, 0xff, false},
        {"depth 32, ARGB", 32, 0xff0000, 0xff00, 0xff, true},
        {"depth 30, 10 bits a colour", 30, 0x3ff00000, 0xffc00, 0x3ff, false},
        {"depth 32, 10 bits a colour and 2 of alpha", 32, 0x3ff00000, 0xffc00, 0x3ff, true},
        {"depth 16", 16, 0xf800, 0x7e0, 0x1f, false},
    };
    for (const auto& c : cases) {
        XVisualInfo visual{};
        visual.depth = c.depth;
        visual.red_mask = c.red;
        visual.green_mask = c.green;
        visual.blue_mask = c.blue;
        EXPECT_EQ(visualHoldsAlpha(visual), c.holds) << c.name;
    }
}

}  // namespace
