#pragma once

#include "cloud/core_light.h"
#include "cloud/glow_plan.h"
#include "cloud/glow_tiles.h"
#include "cloud/particle.h"
#include "cloud/sprite_batch.h"

// The glows at the look's own resolution (glow_plan.h). For a view that
// reduces, a frame is: the glows, in their order and blending, into the
// region at the view's lower left corner, 1/divisor of its size; the region
// copied into the pass's texture and cleared again; the texture stretched
// with linear filtering over the tiles some glow reaches (glow_tiles.h), in
// place of the black; and the cores last, over it all, at full resolution,
// each in the colour the direct frame gives it (core_light.h).
//
// One texture serves every view: it is made for the largest, once, and made
// again only for a larger one, or after GL lost state (forget). One that
// cannot be made leaves every view to draw directly for the rest of the run.
struct ViewSize {
    int width;
    int height;
};

class GlowPass {
  public:
    GlowPass() = default;
    GlowPass(const GlowPass&) = delete;
    GlowPass& operator=(const GlowPass&) = delete;

    // False: every view draws directly (the reference the reduced frame is
    // held to). True at the start.
    void setEnabled(bool on) { enabled = on; }

    // Whether some of these views would reduce but the texture cannot hold
    // their regions (none made yet, or one too small).
    bool needsTexture(const ViewSize* views, int count) const;
    // Makes the texture for the largest region of these views, within what
    // GL says a texture may hold. GL's errors must have been taken before: any
    // error after it means there is none, and the views draw directly from
    // then on. False then: a call that failed may have cost other state too
    // (a failed bind leaves the image to the texture bound before).
    bool makeTexture(const ViewSize* views, int count);
    // GL lost state: the texture is deleted, and made again when next needed.
    void forget();
    // A fresh context (initScene): nothing of the last one's is held, and the
    // pass may try again.
    void restart();

    // Whether a view of this size draws through the pass as things stand.
    bool reduces(int width, int height) const;
    unsigned textureName() const { return texture; }
    int textureWidth() const { return textureSide[0]; }
    int textureHeight() const { return textureSide[1]; }
    bool failed() const { return gaveUp; }

    // Draws the first `count` particles through the pass in the view handed
    // to `batch` last, when that view reduces; false (and nothing drawn)
    // when it does not, or the pass's own room cannot be had: the caller
    // then draws the view directly.
    bool draw(SpriteBatch& batch, const Particle* particles, int count);

  private:
    // The plan of a view of this size as things stand; divisor 0 when it
    // draws directly.
    GlowPlan planFor(int width, int height) const;

    bool enabled = true;
    bool gaveUp = false;
    unsigned texture = 0;
    int textureSide[2] = {0, 0};
    // GL's largest texture side, once asked.
    int maxTexture = 0;
    CoreLight light;
    GlowTiles tiles;
};
