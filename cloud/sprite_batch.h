#pragma once

#include "cloud/particle.h"

// One corner of a sprite as GL reads it from the interleaved array: position in
// normalised device coordinates (the matrices are identity while it draws),
// atlas coordinates and the fogged colour with the sprite's alpha.
struct SpriteVertex {
    float x;
    float y;
    float s;
    float t;
    float red;
    float green;
    float blue;
    float alpha;
};

// What the sprites are drawn under, handed to them by the camera that set it
// up in GL: the view's viewport (whose width sets the look's scale),
// matrices (column-major, as GL keeps them) and fog law.
struct SpriteView {
    int viewport[4] = {0, 0, 0, 0};
    float modelview[16] = {};
    float projection[16] = {};
    bool fogged = false;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
};

// Draws a particle array as screen-aligned textured sprites, each particle's
// core then its glow, in index order, with one glDrawArrays. Positions, the
// near and far planes and fog are worked out on the CPU from the view it was
// handed last (setView), at that viewport's scale (sprite_look.h); GL's own
// state is never read back.
class SpriteBatch {
  public:
    // Vertices per particle: the core's quad, then the glow's.
    static constexpr int vertsPerParticle = 8;

    SpriteBatch() = default;
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;
    ~SpriteBatch();

    // Drops the old array, then makes room for this many particles; false
    // (and no room) when that fails.
    bool reserve(int particles);
    void release();
    int room() const { return particleRoom; }
    // The atlas texture (see sprite_atlas.h) the sprites are drawn from.
    void setAtlas(unsigned texture) { atlas = texture; }
    unsigned atlasTexture() const { return atlas; }

    // The view the next draws are made under.
    void setView(const SpriteView& view) { handed = view; }
    const SpriteView& handedView() const { return handed; }

    // build, then submit what was built, under the view handed last. Nothing
    // at all reaches GL when no particle of the first `count` is live, or
    // before a view with room in it was handed.
    void draw(const Particle* particles, int count);

    // No GL: fills the array with the quads of the live particles of the first
    // `count` that the view does not cull, and returns how many vertices that
    // is. The same work at any scale: only the quads' size changes.
    int build(const Particle* particles, int count, const SpriteView& view);
    // Draws the first `vertexCount` vertices built, with texturing and the
    // arrays on only around the draw, then puts the view's matrices and fog
    // back as the view has them.
    void submit(int vertexCount, const SpriteView& view) const;

  private:
    SpriteVertex* vertices = nullptr;
    int particleRoom = 0;
    SpriteView handed;
    unsigned atlas = 0;
};
