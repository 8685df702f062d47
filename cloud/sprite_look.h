#pragma once

// The sprites' look. In a view of 768 lines, the height it was written for, a
// sprite of size S and alpha a centred at c covers a pixel whose centre is d
// pixels from c by a * clamp(S/2 + 0.5 - d, 0, 1): the glow (S = 25, a = 0.09)
// is flat inside 12 px and fades over its outer pixel, the core (S = 1, a = 1)
// is a cone one pixel in radius.
//
// A view of h lines shows that look scaled by k = h / 768, so every screen
// shows the same picture: a * clamp(S/2 + 0.5 - d/k, 0, 1), footprint, flat
// interior and rim all k times as wide. A sprite that would then be under a
// pixel across (S * k < 1) keeps its light rather than its size: it is drawn
// one pixel across, at scale 1/S, with its alpha cut so that its total light is
// still a * k^2 times its area at 768 lines.

constexpr float lookLines = 768.0f;
constexpr float glowAlpha = 0.09f;

// The profile at d pixels from the centre, at 768 lines.
float spriteCoverage(float size, float d);

// The look's scale in a view `lines` pixels high.
float viewScale(int lines);

// How a sprite of some size is drawn at scale k: its 768-line profile
// stretched `scale` times, its alpha multiplied by `alpha`. At k = 1 both are
// exactly 1.
struct SpriteScale {
    float scale;
    float alpha;
};
SpriteScale scaleSprite(float size, float k);
