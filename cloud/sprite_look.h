#pragma once

// The sprites' look. In a view 1024 pixels wide (the 1024x768 screen it was
// written for), a sprite of size S and alpha a centred at c covers a pixel
// whose centre is d pixels from c by a * clamp(S/2 + 0.5 - d, 0, 1): the glow
// (S = 25, a = 0.09) is flat inside 12 px and fades over its outer pixel, the
// core (S = 1, a = 1) is a cone one pixel in radius.
//
// A view w pixels wide shows that look scaled by k = w / 1024, so every screen
// shows the same picture: a * clamp(S/2 + 0.5 - d/k, 0, 1), footprint, flat
// interior and rim all k times as wide. The width, not the height, because the
// camera's field of view is fixed across: the disc spans the same share of the
// view's width whatever its shape, so its size in pixels goes with the width.
// A sprite that would then be under a pixel across (S * k < 1) keeps its light
// rather than its size: it is drawn one pixel across, at scale 1/S, with its
// alpha cut so that its total light is still a * k^2 times its area at k = 1.

constexpr float lookWidth = 1024.0f;
constexpr float glowAlpha = 0.09f;

// The profile at d pixels from the centre, at k = 1.
float spriteCoverage(float size, float d);

// The look's scale k in a view `width` pixels wide.
float viewScale(int width);

// How a sprite of some size is drawn at scale k: its k = 1 profile
// stretched `scale` times, its alpha multiplied by `alpha`. At k = 1 both are
// exactly 1.
struct SpriteScale {
    float scale;
    float alpha;
};
SpriteScale scaleSprite(float size, float k);
