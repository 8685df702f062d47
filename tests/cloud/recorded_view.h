#pragma once
// The recording GL's viewport and matrices as a camera leaves them: a frustum
// 2 wide at the near plane 1 (so device x = eye x / depth) and the eye
// `distance` back from the disc's centre.
#include "recording_gl.h"

inline void recordedView(int x, int y, int width, int height, double farPlane, float distance) {
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.0f, 0.0f, -distance);
}
