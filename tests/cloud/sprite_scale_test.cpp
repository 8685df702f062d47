// The look's scale: k from the view's width, and how a sprite is drawn at k.
#include <gtest/gtest.h>

#include "cloud/sprite_look.h"

namespace {

TEST(SpriteScale, KIsTheViewsWidthOver1024) {
    EXPECT_EQ(viewScale(1024), 1.0f);
    EXPECT_EQ(viewScale(512), 0.5f);
    EXPECT_EQ(viewScale(2048), 2.0f);
    EXPECT_EQ(viewScale(3840), 3.75f);
    EXPECT_EQ(viewScale(1280), 1.25f);
    EXPECT_FLOAT_EQ(viewScale(152), 0.1484375f);
}

// A sprite keeps its size times k down to one pixel across; below that it is
// drawn one pixel across and its light, alpha times area, is still k^2 times
// that at k = 1.
TEST(SpriteScale, ASpriteIsDrawnNoSmallerThanAPixelAndKeepsItsLight) {
    const struct {
        float size;
        float k;
        float scale;
        float alpha;
    } cases[] = {
        {25.0f, 1.0f, 1.0f, 1.0f},   {1.0f, 1.0f, 1.0f, 1.0f},     {25.0f, 2.8125f, 2.8125f, 1.0f},
        {1.0f, 2.0f, 2.0f, 1.0f},    {25.0f, 0.5f, 0.5f, 1.0f},    {1.0f, 0.5f, 1.0f, 0.25f},
        {25.0f, 0.04f, 0.04f, 1.0f}, {25.0f, 0.02f, 0.04f, 0.25f}, {1.0f, 0.1f, 1.0f, 0.01f},
        {1.0f, 0.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << " at k " << c.k);
        const SpriteScale s = scaleSprite(c.size, c.k);
        EXPECT_FLOAT_EQ(s.scale, c.scale);
        EXPECT_FLOAT_EQ(s.alpha, c.alpha);
        EXPECT_GE(s.scale * c.size, 1.0f - 1e-6f) << "under a pixel across";
        EXPECT_NEAR(s.alpha * s.scale * s.scale, c.k * c.k, 1e-6f) << "light";
    }
    // 1024 wide nothing changes, to the bit.
    EXPECT_EQ(scaleSprite(25.0f, viewScale(1024)).scale, 1.0f);
    EXPECT_EQ(scaleSprite(1.0f, viewScale(1024)).alpha, 1.0f);
}

}  // namespace
