#include "host/text_overlay.h"

#include <GL/gl.h>

namespace {
constexpr int leftMargin = 8;
// Straight ahead of the eye, well inside the scene's frustum, so the raster
// position set there is valid; it lands on the window's centre.
constexpr float aheadDistance = 10.0f;
}  // namespace

void drawOverlayText(unsigned listBase, const std::string& text, int width, int height,
                     int baseline) {
    if (text.empty()) return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIST_BIT | GL_VIEWPORT_BIT);
    // The whole window, whatever viewport the frame ended on.
    glViewport(0, 0, width, height);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos3f(0.0f, 0.0f, -aheadDistance);
    // An empty bitmap moves the raster position in window pixels without
    // touching the projection's stack, which the camera keeps two deep.
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(leftMargin - width / 2),
             static_cast<float>(baseline - height / 2), nullptr);
    glListBase(listBase);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopMatrix();
    glPopAttrib();
}
