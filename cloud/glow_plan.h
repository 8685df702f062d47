#pragma once

// How a view's glows are drawn: directly at the view's own resolution, or
// into a region 1/divisor of its width and height that is then stretched
// over it. A glow is a flat disc with a soft rim k pixels wide (k the look's
// scale, sprite_look.h); stretched back with linear filtering, a glow drawn
// with one pixel per divisor of the view's keeps its rim as long as that
// pixel is not much wider than k (the stretch's error on a rim grows with
// divisor / k). So the divisor is the largest whole number up to 1.1 k: 2
// from 1862 pixels across (1920 wide: 2; 2560: 2; 3840: 4), and a view under
// that draws directly, as it always did.
//
// The region holds a margin of real glows, `glowMargin` reduced pixels past
// each edge, which the stretch's linear filter reads at the view's edges
// (GL 1.1 has no edge clamp). It is copied into a texture whose sides are
// powers of two.

constexpr float mostPixelsPerReduced = 1.1f;
// A texture too small for that region takes a larger divisor, up to this
// many of the look's pixels a reduced pixel: beyond it a glow loses its rim.
constexpr float fallbackPixelsPerReduced = 2.0f;
constexpr int glowMargin = 1;

struct GlowPlan {
    // 0: the view draws directly.
    int divisor = 0;
    // The region drawn, margins included, in reduced pixels.
    int regionWidth = 0;
    int regionHeight = 0;
};

// The smallest power of two not below n (n at least 1).
int powerOfTwoAtLeast(int n);

// The plan for a view of this size whose texture sides may be at most
// `maxTexture` (0: not known yet, taken as unbounded).
GlowPlan planGlows(int width, int height, int maxTexture);
