#include "cloud/sprite_look.h"

float spriteCoverage(float size, float d) {
    const float c = size * 0.5f + 0.5f - d;
    return c < 0.0f ? 0.0f : c > 1.0f ? 1.0f : c;
}

float viewScale(int width) {
    return static_cast<float>(width) / lookWidth;
}

SpriteScale scaleSprite(float size, float k) {
    // One pixel across at the least; its light, a * area, goes with the square of the scale.
    const float least = 1.0f / size;
    if (!(k < least)) return SpriteScale{k, 1.0f};
    const float share = k / least;
    return SpriteScale{least, share * share};
}
