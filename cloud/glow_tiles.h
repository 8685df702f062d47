#pragma once

#include "cloud/sprite_batch.h"

// Where the reduced glows are stretched over a view: the view is cut into
// square tiles, and only the tiles some glow can light are drawn, in runs
// along each row, one quad a run. Stretching the whole view would cost as
// much fill as the reduced glows save; most of a frame is black.
//
// The quads are in the view's device coordinates and read the texture that
// holds the reduced region: a point x pixels from the view's left edge reads
// texel margin + x / divisor.
struct StretchMap {
    int divisor = 1;
    int margin = 0;
    int textureWidth = 1;
    int textureHeight = 1;
};

class GlowTiles {
  public:
    GlowTiles() = default;
    GlowTiles(const GlowTiles&) = delete;
    GlowTiles& operator=(const GlowTiles&) = delete;
    ~GlowTiles();

    // Marks the tiles, `tile` pixels square, of a view `width` x `height`
    // that the glows' quads (four corners each, as SpriteBatch::buildApart
    // leaves them) reach, or come within one reduced pixel of, and builds
    // the quads over them. Returns the vertices built; -1 when the room they
    // need cannot be had.
    int build(const SpriteVertex* glows, int count, int width, int height, int tile,
              const StretchMap& map);
    const SpriteVertex* quads() const { return vertices; }

  private:
    bool fit(int tiles, int quadRoom);

    unsigned char* marked = nullptr;
    int tileRoom = 0;
    SpriteVertex* vertices = nullptr;
    int vertexRoom = 0;
};
