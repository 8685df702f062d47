#include "cloud/glow_pass.h"

#include <GL/gl.h>

#include "cloud/quad_draw.h"
#include "cloud/sprite_look.h"

namespace {

// Reduced pixels a tile of the stretch: small enough that the black between
// glows is mostly left alone, large enough that the runs stay few.
constexpr int tileReduced = 8;

bool holds(const GlowPlan& plan, const int side[2]) {
    return plan.regionWidth <= side[0] && plan.regionHeight <= side[1];
}

}  // namespace

bool GlowPass::needsTexture(const ViewSize* views, int count) const {
    if (!enabled || gaveUp) return false;
    for (int i = 0; i < count; ++i) {
        const GlowPlan plan = planGlows(views[i].width, views[i].height, maxTexture);
        if (plan.divisor != 0 && (texture == 0 || !holds(plan, textureSide))) return true;
    }
    return false;
}

bool GlowPass::makeTexture(const ViewSize* views, int count) {
    if (!enabled || gaveUp) return true;
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    maxTexture = most;
    int side[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const GlowPlan plan = planGlows(views[i].width, views[i].height, maxTexture);
        if (plan.divisor == 0) continue;
        if (plan.regionWidth > side[0]) side[0] = plan.regionWidth;
        if (plan.regionHeight > side[1]) side[1] = plan.regionHeight;
    }
    // No view reduces within what GL holds: they draw directly, and no texture is asked for.
    if (most > 0 && side[0] == 0) return true;
    // Keep the larger of the old and the new, so a desk's views never take turns.
    if (side[0] < textureSide[0]) side[0] = textureSide[0];
    if (side[1] < textureSide[1]) side[1] = textureSide[1];
    forget();
    GLuint name = 0;
    if (most > 0) glGenTextures(1, &name);
    if (name != 0) {
        side[0] = powerOfTwoAtLeast(side[0]);
        side[1] = powerOfTwoAtLeast(side[1]);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, side[0], side[1], 0, GL_RGB, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    }
    // Any error is the texture's (the caller took the earlier ones): a GL
    // that cannot make it now would not later either.
    bool made = name != 0;
    for (int i = 0; i < 8; ++i) {
        if (glGetError() == GL_NO_ERROR) break;
        made = false;
    }
    if (!made) {
        if (name != 0) glDeleteTextures(1, &name);
        gaveUp = true;
        return false;
    }
    texture = name;
    textureSide[0] = side[0];
    textureSide[1] = side[1];
    return true;
}

void GlowPass::forget() {
    if (texture != 0) {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
    }
    texture = 0;
    textureSide[0] = textureSide[1] = 0;
}

void GlowPass::restart() {
    texture = 0;
    textureSide[0] = textureSide[1] = 0;
    maxTexture = 0;
    gaveUp = false;
}

GlowPlan GlowPass::planFor(int width, int height) const {
    if (!enabled || gaveUp || texture == 0) return GlowPlan{};
    const GlowPlan plan = planGlows(width, height, maxTexture);
    return holds(plan, textureSide) ? plan : GlowPlan{};
}

bool GlowPass::reduces(int width, int height) const {
    return planFor(width, height).divisor != 0;
}

bool GlowPass::draw(SpriteBatch& batch, const Particle* particles, int count) {
    const SpriteView& view = batch.handedView();
    const int width = view.viewport[2];
    const int height = view.viewport[3];
    const GlowPlan plan = planFor(width, height);
    if (plan.divisor == 0) return false;
    if (light.room() < batch.room() && !light.reserve(batch.room())) return false;

    const int built = batch.buildApart(particles, count, view);
    // Nothing live in the view: a black view, as the direct frame leaves it.
    if (built == 0) return true;
    SpriteVertex* vertices = batch.builtVertices();
    const SpriteVertex* glows = vertices;
    SpriteVertex* cores = vertices + batch.coreStart();
    if (!light.apply(glows, cores, built, width, height, viewScale(width))) return false;
    const StretchMap map{plan.divisor, glowMargin, textureSide[0], textureSide[1]};
    const int stretched = tiles.build(glows, built, width, height, tileReduced * plan.divisor, map);
    if (stretched < 0) return false;

    // The region: the view's device square onto its reduced part, past the margin.
    const int x = view.viewport[0];
    const int y = view.viewport[1];
    const float reducedWidth = static_cast<float>(width) / static_cast<float>(plan.divisor);
    const float reducedHeight = static_cast<float>(height) / static_cast<float>(plan.divisor);
    const auto regionWidth = static_cast<float>(plan.regionWidth);
    const auto regionHeight = static_cast<float>(plan.regionHeight);
    const auto margin = static_cast<float>(2 * glowMargin);
    float device[16] = {};
    device[0] = reducedWidth / regionWidth;
    device[5] = reducedHeight / regionHeight;
    device[10] = 1.0f;
    device[12] = (margin + reducedWidth) / regionWidth - 1.0f;
    device[13] = (margin + reducedHeight) / regionHeight - 1.0f;
    device[15] = 1.0f;
    glViewport(x, y, plan.regionWidth, plan.regionHeight);
    batch.submitRange(0, 4 * built, device, view);

    glBindTexture(GL_TEXTURE_2D, texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, plan.regionWidth, plan.regionHeight);
    if (!view.scissored) glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, plan.regionWidth, plan.regionHeight);
    glClear(GL_COLOR_BUFFER_BIT);
    if (view.scissored) {
        glScissor(x, y, width, height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glViewport(x, y, width, height);

    // The stretch replaces the black: its quads are opaque white, so under
    // the sprites' GL_MODULATE the pixel takes the texture's colour.
    glDisable(GL_BLEND);
    drawQuads(tiles.quads(), 0, stretched, texture, nullptr, view);
    glEnable(GL_BLEND);

    batch.submitRange(batch.coreStart(), 4 * built, nullptr, view);
    return true;
}
