#pragma once

#include "cloud/sprite_batch.h"

// Draws the quads of `count` corners from `array[first]` on, textured from
// `texture` under the texture environment GL holds, with texturing and the
// three arrays on only around the draw and GL's fog off (sprites are fogged
// on the CPU). The corners are in the viewport's device coordinates: the
// modelview matrix is the identity, the projection the identity or `device`
// (column-major) when one is given. Afterwards the view's matrices and fog
// are back as the view has them.
void drawQuads(const SpriteVertex* array, int first, int count, unsigned texture,
               const float* device, const SpriteView& view);
