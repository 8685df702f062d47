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

// Draws a particle array as screen-aligned textured sprites, each particle's
// core then its glow, in index order, with one glDrawArrays. Positions, the
// near and far planes and fog are worked out on the CPU from the matrices,
// viewport and fog GL holds when draw is called, so it draws whatever view and
// viewport it is called under.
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

    // Nothing at all reaches GL when no particle of the first `count` is live.
    void draw(const Particle* particles, int count);

  private:
    SpriteVertex* vertices = nullptr;
    int particleRoom = 0;
    unsigned atlas = 0;
};
