/*
 * Turns the glows' quads into a short list of textured quads covering just the tiles they reach.
 * build sizes both arrays through fit, clears the marks, marks the tiles under each widened glow,
 * then sweeps the rows from the bottom and joins neighbouring marked tiles into one quad. The
 * marks and quads live in arrays reused from call to call, so each build overwrites the quads of
 * the last.
 */
#include "cloud/glow_tiles.h"

#include <cmath>
#include <new>

GlowTiles::~GlowTiles() {
    delete[] marked;
    delete[] vertices;
}

// Grows only, and drops the old contents, which build rewrites anyway. A failed allocation sets
// that room to 0, so a later call tries again.
bool GlowTiles::fit(int tiles, int vertexCount) {
    if (tiles > tileRoom) {
        delete[] marked;
        marked = new (std::nothrow) unsigned char[static_cast<unsigned>(tiles)];
        tileRoom = marked != nullptr ? tiles : 0;
    }
    if (vertexCount > vertexRoom) {
        delete[] vertices;
        vertices = new (std::nothrow) SpriteVertex[static_cast<unsigned>(vertexCount)];
        vertexRoom = vertices != nullptr ? vertexCount : 0;
    }
    return marked != nullptr && vertices != nullptr && tiles <= tileRoom &&
           vertexCount <= vertexRoom;
}

namespace {

// The tile a pixel coordinate falls in, held to 0 .. tiles - 1 (NaN to 0).
int tileOf(float pixels, int tile, int tiles) {
    // The clamping is done in float, before the cast: converting a float outside int's range is
    // undefined.
    const float at = std::floor(pixels / static_cast<float>(tile));
    if (!(at > 0.0f)) return 0;
    if (!(at < static_cast<float>(tiles - 1))) return tiles - 1;
    return static_cast<int>(at);
}

}  // namespace

int GlowTiles::build(const SpriteVertex* glows, int count, int width, int height, int tile,
                     const StretchMap& map) {
    if (width <= 0 || height <= 0 || tile <= 0) return 0;
    // Rounded up, so the last tile may be partial: 100 pixels in tiles of 16 make 7 columns, the
    // last 4 pixels wide.
    const int columns = (width + tile - 1) / tile;
    const int rows = (height + tile - 1) / tile;
    // At most every other tile of a row starts a run.
    const int runRoom = rows * ((columns + 1) / 2);
    if (!fit(columns * rows, 4 * runRoom)) return -1;
    for (int i = 0; i < columns * rows; ++i) marked[i] = 0;

    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The stretch's filter reads a reduced pixel either side.
    const auto support = static_cast<float>(map.divisor);
    for (int j = 0; j < count; ++j) {
        // Device -1..1 becomes pixels 0..w: at w 1920 a left corner at x 0 is pixel 960, and
        // divisor 2 widens it to 958.
        const SpriteVertex* g = glows + 4 * j;
        // Corners 0 and 2 are the quad's lower left and upper right.
        const float left = (g[0].x + 1.0f) * 0.5f * w - support;
        const float right = (g[2].x + 1.0f) * 0.5f * w + support;
        const float bottom = (g[0].y + 1.0f) * 0.5f * h - support;
        const float top = (g[2].y + 1.0f) * 0.5f * h + support;
        // Wholly off the view (or not a number): nothing to stretch.
        if (!(right > 0.0f && left < w && top > 0.0f && bottom < h)) continue;
        const int fromX = tileOf(left, tile, columns);
        const int toX = tileOf(right, tile, columns);
        const int fromY = tileOf(bottom, tile, rows);
        const int toY = tileOf(top, tile, rows);
        for (int ty = fromY; ty <= toY; ++ty)
            for (int tx = fromX; tx <= toX; ++tx) marked[ty * columns + tx] = 1;
    }

    // With divisor 2, margin 1 and a texture 1024 wide, pixel 1920 reads s = (1 + 960) / 1024.
    const float texelX = 1.0f / static_cast<float>(map.divisor * map.textureWidth);
    const float texelY = 1.0f / static_cast<float>(map.divisor * map.textureHeight);
    const float marginS = static_cast<float>(map.margin) / static_cast<float>(map.textureWidth);
    const float marginT = static_cast<float>(map.margin) / static_cast<float>(map.textureHeight);
    SpriteVertex* out = vertices;
    for (int ty = 0; ty < rows; ++ty) {
        const int y0 = ty * tile;
        const int y1 = y0 + tile < height ? y0 + tile : height;
        // tx moves on inside the body, past a whole run at once: marks 0 1 1 0 1 give two quads,
        // over tiles 1 to 2 and tile 4.
        for (int tx = 0; tx < columns;) {
            if (marked[ty * columns + tx] == 0) {
                ++tx;
                continue;
            }
            const int from = tx;
            while (tx < columns && marked[ty * columns + tx] != 0) ++tx;
            const int x0 = from * tile;
            // Cut at the view's edge; the texture coordinates come from the cut position, so a
            // partial tile keeps the same scale.
            const int x1 = tx * tile < width ? tx * tile : width;
            const int xs[4] = {x0, x1, x1, x0};
            const int ys[4] = {y0, y0, y1, y1};
            for (int c = 0; c < 4; ++c) {
                const auto x = static_cast<float>(xs[c]);
                const auto y = static_cast<float>(ys[c]);
                *out++ = SpriteVertex{2.0f * x / w - 1.0f,
                                      2.0f * y / h - 1.0f,
                                      marginS + x * texelX,
                                      marginT + y * texelY,
                                      1.0f,
                                      1.0f,
                                      1.0f,
                                      1.0f};
            }
        }
    }
    return static_cast<int>(out - vertices);
}
