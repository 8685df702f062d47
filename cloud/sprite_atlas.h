#pragma once

#include "cloud/sprite_look.h"

// The one alpha texture both sprite shapes are drawn from, holding their
// profiles at k = 1 (see sprite_look.h); a sprite at another scale is
// drawn from the same texels over a larger or smaller square.
//
// Each shape has a square of texels whose centres sit on a grid centred on the
// sprite's centre, with grid lines on the profile's whole-pixel kinks, so
// linear filtering between them meets the profile closely and gives the
// centre exactly.
struct SpriteShape {
    float size;
    // Pixels from the centre to the footprint's edge, where the profile is 0.
    float reach;
    // Texel steps from the centre to that edge.
    int steps;
    // Column of the square's first texel in the atlas (the row is 0).
    int firstColumn;
};

// A quarter pixel a texel for the glow, 1/63 for the core: linear filtering
// then stays within about a level of the profile on both.
namespace spriteAtlas {
constexpr int width = 256;
constexpr int height = 128;
constexpr SpriteShape glow = {25.0f, 13.0f, 52, 0};
constexpr SpriteShape core = {1.0f, 1.0f, 63, 128};
}  // namespace spriteAtlas

// Fills width * height alpha bytes, row by row, outside both squares 0.
void fillSpriteAtlas(unsigned char* texels);
// Builds the texture in the current GL context and returns its name; leaves
// it bound and sets what sprites need (GL_ALPHA8, linear filtering, modulate).
unsigned createSpriteAtlas();
