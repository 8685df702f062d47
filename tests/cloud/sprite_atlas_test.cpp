/*
 * Checks the sprite texture in three stages: the coverage formula, the texels filled from it, and
 * the GL texture made from those texels. The atlas is a single 256 x 128 alpha image holding two
 * square discs, glow and core, with zeros around them. Its rows count upward, and texels are
 * addressed as row x width + column.
 */
#include "cloud/sprite_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_gl.h"

namespace {

// Coverage is size / 2 + 0.5 - d held between 0 and 1, a ramp one pixel wide centred on the disc's
// edge. For size 25 it starts at 12 and ends at 13, so 12.25 gives 0.75; for size 1 the flat part
// shrinks to the centre point.
TEST(SpriteAtlas, CoverageIsFlatThenFallsOverTheOuterPixel) {
    const struct {
        float size;
        float d;
        float coverage;
    } cases[] = {
        {25.0f, 0.0f, 1.0f},  {25.0f, 12.0f, 1.0f}, {25.0f, 12.25f, 0.75f}, {25.0f, 12.5f, 0.5f},
        {25.0f, 13.0f, 0.0f}, {25.0f, 40.0f, 0.0f}, {1.0f, 0.0f, 1.0f},     {1.0f, 0.25f, 0.75f},
        {1.0f, 1.0f, 0.0f},   {1.0f, 3.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(spriteCoverage(c.size, c.d), c.coverage) << c.size << " at " << c.d;
    }
}

struct Texel {
    const char* what;
    int column;
    int row;
    int value;
};

TEST(SpriteAtlas, TexelsSitOnTheCentreAndOnTheKinks) {
    // Starting from 7 shows that the fill also writes the zeros in the gap and margins.
    std::vector<unsigned char> texels(spriteAtlas::width * spriteAtlas::height, 7);
    // Values are coverage x 255, rounded: 12.5 pixels gives 127.5, stored as 128, and 32/63 of a
    // pixel in the core gives 31/63 x 255, stored as 125.
    fillSpriteAtlas(texels.data());
    // Glow: a quarter pixel a texel, centre at texel 52. Core: 1/63 pixel a texel, centre 128 + 63.
    const Texel cases[] = {
        {"glow centre", 52, 52, 255},
        {"glow 12 px right", 52 + 48, 52, 255},
        {"glow 12 px up", 52, 52 + 48, 255},
        {"glow 12.5 px left", 52 - 50, 52, 128},
        {"glow 13 px down", 52, 0, 0},
        {"glow diagonal 8.5 px each way (12.02 px)", 52 + 34, 52 + 34, 250},
        {"glow corner", 104, 104, 0},
        {"core centre", 191, 63, 255},
        {"core 32/63 px right", 191 + 32, 63, 125},
        {"core 1 px left", 128, 63, 0},
        {"core 1 px up", 191, 126, 0},
        {"gap between the squares", 115, 52, 0},
        {"beyond the core's square", 255, 63, 0},
        {"above both squares", 52, 127, 0},
    };
    for (const Texel& t : cases) {
        EXPECT_EQ(texels[t.row * spriteAtlas::width + t.column], t.value) << t.what;
    }
    // Round: the same at the four mirror images of every texel.
    for (const SpriteShape& shape : {spriteAtlas::glow, spriteAtlas::core}) {
        // A square has 2n + 1 texels a side, an odd number, so one texel lies exactly on the
        // centre.
        const int n = shape.steps;
        for (int row = 0; row <= 2 * n; ++row) {
            for (int col = 0; col <= 2 * n; ++col) {
                const int at = texels[row * spriteAtlas::width + shape.firstColumn + col];
                // Swapping row and column here and flipping the rows below together imply the
                // left-right mirror as well.
                ASSERT_EQ(at, texels[col * spriteAtlas::width + shape.firstColumn + row]);
                ASSERT_EQ(at, texels[(2 * n - row) * spriteAtlas::width + shape.firstColumn + col]);
            }
        }
    }
}

TEST(SpriteAtlas, CreatedOnceAsAnAlphaTextureFilteredLinearlyAndModulated) {
    glrec::reset();
    const unsigned name = createSpriteAtlas();
    EXPECT_EQ(name, 1u);
    // The bind comes first because the later texture calls act on the bound texture. The min
    // filter has to be set: GL's default expects mipmaps, and with level 0 alone the texture would
    // be incomplete and not applied.
    const std::vector<std::string> expected = {
        "glGenTextures(1)",
        "glBindTexture(3553, 1)",
        "glTexImage2D(3553, 0, 32828, 256, 128, 0, 6406, 5121)",  // GL_ALPHA8, GL_ALPHA
        "glTexParameteri(3553, 10241, 9729)",                     // min filter linear
        "glTexParameteri(3553, 10240, 9729)",                     // mag filter linear
        "glTexParameteri(3553, 10242, 10496)",                    // wrap s clamp
        "glTexParameteri(3553, 10243, 10496)",                    // wrap t clamp
        "glTexEnvi(8960, 8704, 8448)",                            // modulate
    };
    EXPECT_EQ(glrec::texts(), expected);
    // A second fill must match the uploaded bytes exactly, in length as well as content.
    std::vector<unsigned char> texels(spriteAtlas::width * spriteAtlas::height);
    fillSpriteAtlas(texels.data());
    ASSERT_NE(glrec::image(name), nullptr);
    EXPECT_EQ(glrec::image(name)->bytes, texels);
}

}  // namespace
