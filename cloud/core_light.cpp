/*
 * Works out on the CPU how each core looks beneath the glows drawn over it, and writes the result
 * into the core's vertex colours. Visible cores are binned by pixel position in a grid whose cells
 * are one glow reach wide, so each glow tests only nearby cells. Particles are taken in drawing
 * order, and every core gathers a transmitted fraction and an added light until a last pass
 * combines them. The per-particle arrays must be reserved for at least as many particles as are
 * applied.
 */
#include "cloud/core_light.h"

#include <cmath>
#include <new>

#include "cloud/sprite_atlas.h"
#include "cloud/sprite_look.h"

CoreLight::~CoreLight() {
    release();
    delete[] heads;
}

// The grid's heads stay, since they are sized by cells and not by particles.
void CoreLight::release() {
    delete[] centres;
    delete[] through;
    delete[] light;
    delete[] next;
    centres = nullptr;
    through = nullptr;
    light = nullptr;
    next = nullptr;
    particleRoom = 0;
}

// Zero particles succeeds with no arrays; a negative count or a failed allocation returns false
// and leaves no room.
bool CoreLight::reserve(int particles) {
    release();
    if (particles <= 0) return particles == 0;
    const auto n = static_cast<unsigned>(particles);
    centres = new (std::nothrow) float[2 * n];
    through = new (std::nothrow) float[n];
    light = new (std::nothrow) float[3 * n];
    next = new (std::nothrow) int[n];
    if (centres == nullptr || through == nullptr || light == nullptr || next == nullptr) {
        release();
        return false;
    }
    particleRoom = particles;
    return true;
}

// Only grows, and drops the old contents, which apply refills anyway. After a failure the room is
// 0, so the next call tries again.
bool CoreLight::fitGrid(int cells) {
    if (cells <= cellRoom) return true;
    delete[] heads;
    heads = new (std::nothrow) int[static_cast<unsigned>(cells)];
    cellRoom = heads != nullptr ? cells : 0;
    return heads != nullptr;
}

bool CoreLight::apply(const SpriteVertex* glows, SpriteVertex* cores, int count, int width,
                      int height, float k) {
    // Written as !(k > 0) so that a NaN scale is refused too.
    if (count > particleRoom || width <= 0 || height <= 0 || !(k > 0.0f)) return false;
    // A glow lights what lies within its reach; a core shows within its own
    // reach of the view.
    const float reach = spriteAtlas::glow.reach * k;
    const float coreReach = spriteAtlas::core.reach * k;
    // The two extra cells are the margins on either side: width 1920 with a reach of 100 gives 20
    // + 2 columns.
    const int columns = static_cast<int>(std::ceil(static_cast<float>(width) / reach)) + 2;
    const int rows = static_cast<int>(std::ceil(static_cast<float>(height) / reach)) + 2;
    if (!fitGrid(columns * rows)) return false;
    for (int c = 0; c < columns * rows; ++c) heads[c] = -1;

    const float halfWidth = 0.5f * static_cast<float>(width);
    const float halfHeight = 0.5f * static_cast<float>(height);
    const float reachSquared = reach * reach;
    for (int j = 0; j < count; ++j) {
        const SpriteVertex* g = glows + 4 * j;
        // The centre lies midway between opposite corners.
        const float x = (0.5f * (g[0].x + g[2].x) + 1.0f) * halfWidth;
        const float y = (0.5f * (g[0].y + g[2].y) + 1.0f) * halfHeight;
        // The grid's cells start one cell left of and below the view.
        const float cellX = std::floor(x / reach) + 1.0f;
        const float cellY = std::floor(y / reach) + 1.0f;

        // Core j goes under glow j, its own, and every later one.
        if (x > -coreReach && x < static_cast<float>(width) + coreReach && y > -coreReach &&
            y < static_cast<float>(height) + coreReach) {
            // Stays inside the grid as long as a core's reach is no larger than a glow's.
            const int cell = static_cast<int>(cellY) * columns + static_cast<int>(cellX);
            centres[2 * j] = x;
            centres[2 * j + 1] = y;
            through[j] = 1.0f;
            light[3 * j] = light[3 * j + 1] = light[3 * j + 2] = 0.0f;
            next[j] = heads[cell];
            heads[cell] = j;
        }

        // Glow j over the cores of the cells it can reach (NaN reaches none).
        if (!(cellX >= -1.0f && cellX <= static_cast<float>(columns) && cellY >= -1.0f &&
              cellY <= static_cast<float>(rows))) {
            continue;
        }
        // Cells are one reach wide, so the neighbouring cells suffice. A glow just outside the
        // grid, at cell -1, still covers column 0.
        const int fromX = cellX > 0.0f ? static_cast<int>(cellX) - 1 : 0;
        const int toX =
            cellX < static_cast<float>(columns - 1) ? static_cast<int>(cellX) + 1 : columns - 1;
        const int fromY = cellY > 0.0f ? static_cast<int>(cellY) - 1 : 0;
        const int toY =
            cellY < static_cast<float>(rows - 1) ? static_cast<int>(cellY) + 1 : rows - 1;
        const float alpha = g[0].alpha;
        const float colour[3] = {g[0].red, g[0].green, g[0].blue};
        for (int cy = fromY; cy <= toY; ++cy) {
            for (int cx = fromX; cx <= toX; ++cx) {
                for (int i = heads[cy * columns + cx]; i >= 0; i = next[i]) {
                    const float dx = centres[2 * i] - x;
                    const float dy = centres[2 * i + 1] - y;
                    const float squared = dx * dx + dy * dy;
                    if (!(squared < reachSquared)) continue;
                    // Dividing by k turns pixels back into the look's unscaled distance.
                    const float a =
                        alpha * spriteCoverage(spriteAtlas::glow.size, std::sqrt(squared) / k);
                    const float left = 1.0f - a;
                    through[i] *= left;
                    // Blends this glow over the light so far: two glows of alpha 0.5 and red 0.8
                    // give 0.4, then 0.6, while 0.25 of the core passes.
                    for (int ch = 0; ch < 3; ++ch)
                        light[3 * i + ch] = a * colour[ch] + left * light[3 * i + ch];
                }
            }
        }
    }

    // Each shown core in white times what passes plus the light.
    for (int c = 0; c < columns * rows; ++c) {
        // Only binned cores are visited; the others keep their colours.
        for (int i = heads[c]; i >= 0; i = next[i]) {
            SpriteVertex* v = cores + 4 * i;
            const float white[3] = {v[0].red, v[0].green, v[0].blue};
            float shown[3];
            for (int ch = 0; ch < 3; ++ch) shown[ch] = through[i] * white[ch] + light[3 * i + ch];
            for (int corner = 0; corner < 4; ++corner) {
                v[corner].red = shown[0];
                v[corner].green = shown[1];
                v[corner].blue = shown[2];
            }
        }
    }
    return true;
}
