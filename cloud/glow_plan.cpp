/*
 * Tries whole divisors upwards from the finest allowed and returns the first whose region, its
 * sides rounded up to powers of two, fits the texture limit; failing that, the plan stays at
 * divisor 0.
 */
#include "cloud/glow_plan.h"

#include "cloud/sprite_look.h"

int powerOfTwoAtLeast(int n) {
    int side = 1;
    while (side < n && side < (1 << 30)) side *= 2;
    return side;
}

namespace {

// Rounds up so an odd last pixel is still covered: 1921 by 2 gives 961, and 963 with both margins.
int regionSide(int pixels, int divisor) {
    return (pixels + divisor - 1) / divisor + 2 * glowMargin;
}

bool fits(int side, int maxTexture) {
    return maxTexture <= 0 || powerOfTwoAtLeast(side) <= maxTexture;
}

}  // namespace

GlowPlan planGlows(int width, int height, int maxTexture) {
    GlowPlan plan;
    if (width <= 0 || height <= 0) return plan;
    const float k = viewScale(width);
    const auto best = static_cast<int>(mostPixelsPerReduced * k);
    if (best < 2) return plan;
    for (int divisor = best; static_cast<float>(divisor) <= fallbackPixelsPerReduced * k;
         ++divisor) {
        const int w = regionSide(width, divisor);
        const int h = regionSide(height, divisor);
        if (fits(w, maxTexture) && fits(h, maxTexture)) {
            plan.divisor = divisor;
            plan.regionWidth = w;
            plan.regionHeight = h;
            return plan;
        }
    }
    return plan;
}
