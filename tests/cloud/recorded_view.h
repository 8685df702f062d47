#pragma once
// The view a camera hands the sprites: a frustum 2 wide at the near plane 1
// (so device x = eye x / depth), the eye `distance` back from the disc's
// centre, no fog; the same viewport is set in the recording GL, where they
// draw. The matrices are GL's for those calls (column-major), worked out in
// double and kept as floats.
#include "cloud/sprite_batch.h"
#include "recording_gl.h"

inline SpriteView recordedView(int x, int y, int width, int height, double farPlane,
                               float distance) {
    glViewport(x, y, width, height);
    SpriteView view;
    view.viewport[0] = x;
    view.viewport[1] = y;
    view.viewport[2] = width;
    view.viewport[3] = height;
    for (int i = 0; i < 16; i += 5) view.modelview[i] = 1.0f;
    view.modelview[14] = -distance;
    view.projection[0] = 1.0f;
    view.projection[5] = 1.0f;
    view.projection[10] = static_cast<float>(-(farPlane + 1.0) / (farPlane - 1.0));
    view.projection[11] = -1.0f;
    view.projection[14] = static_cast<float>(-2.0 * farPlane / (farPlane - 1.0));
    return view;
}
