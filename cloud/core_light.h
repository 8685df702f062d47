#pragma once

#include "cloud/sprite_batch.h"

// The colour each core shows in the direct frame, for a pass that draws the
// cores last, over all the glows. In the direct frame a core is blended, and
// then every later glow over it: each glow of alpha a and colour c takes a
// pixel p to a c + (1 - a) p, so all of them together take it to T p + L,
// T what they let through and L their light. Drawn last in the colour
// T w + L (w the core's own, fogged white) with its own alpha, the core gives
// the pixel exactly what the direct frame gives it, whatever lies beneath,
// earlier cores included. T and L are worked out at the core's centre, in
// index order, from the later glows whose rim reaches it.
class CoreLight {
  public:
    CoreLight() = default;
    CoreLight(const CoreLight&) = delete;
    CoreLight& operator=(const CoreLight&) = delete;
    ~CoreLight();

    // Room for this many particles; false (and none) when that fails.
    bool reserve(int particles);
    void release();
    int room() const { return particleRoom; }

    // `glows` and `cores` hold four corners per particle, in index order, as
    // SpriteBatch::buildApart leaves them in a view `width` x `height` pixels
    // at the look's scale k. Sets each core's colour to the one the later
    // glows give it; cores that cannot show in the view keep theirs. False
    // (and nothing changed) when the room or the grid it needs cannot be had.
    bool apply(const SpriteVertex* glows, SpriteVertex* cores, int count, int width, int height,
               float k);

  private:
    bool fitGrid(int cells);

    int particleRoom = 0;
    // Per particle: its centre in pixels, what the later glows let through,
    // their light, and the next core of its grid cell.
    float* centres = nullptr;
    float* through = nullptr;
    float* light = nullptr;
    int* next = nullptr;
    // The first core of each cell; cells one glow's reach across.
    int* heads = nullptr;
    int cellRoom = 0;
};
