/*
 * Rasterises both sprite profiles into one byte array, cleared first and then filled shape by
 * shape, and uploads it as a texture.
 */
#include "cloud/sprite_atlas.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Covers 2 * steps + 1 texels each way, centre included: the glow takes columns 0 to 104, the core
// 128 to 254, so they never overlap.
void fillShape(unsigned char* texels, const SpriteShape& shape) {
    const float step = shape.reach / static_cast<float>(shape.steps);
    for (int row = 0; row <= 2 * shape.steps; ++row) {
        for (int col = 0; col <= 2 * shape.steps; ++col) {
            const float dx = static_cast<float>(col - shape.steps) * step;
            const float dy = static_cast<float>(row - shape.steps) * step;
            const float coverage = spriteCoverage(shape.size, std::sqrt(dx * dx + dy * dy));
            // Adding 0.5 rounds to nearest: 12.25 pixels out in the glow, coverage 0.75 gives
            // 191.25, stored as 191.
            texels[row * spriteAtlas::width + shape.firstColumn + col] =
                static_cast<unsigned char>(coverage * 255.0f + 0.5f);
        }
    }
}

}  // namespace

void fillSpriteAtlas(unsigned char* texels) {
    for (int i = 0; i < spriteAtlas::width * spriteAtlas::height; ++i) texels[i] = 0;
    fillShape(texels, spriteAtlas::glow);
    fillShape(texels, spriteAtlas::core);
}

unsigned createSpriteAtlas() {
    // Only needed until GL has copied it.
    static unsigned char texels[spriteAtlas::width * spriteAtlas::height];
    fillSpriteAtlas(texels);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, spriteAtlas::width, spriteAtlas::height, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, texels);
    // GL's default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return name;
}
