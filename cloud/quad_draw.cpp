#include "cloud/quad_draw.h"

#include <GL/gl.h>

// GL would fog by the eye depth of the point; the sprites are fogged on the
// CPU with the view's law, and GL's fog is off while they draw.
void drawQuads(const SpriteVertex* array, int first, int count, unsigned texture,
               const float* device, const SpriteView& view) {
    glMatrixMode(GL_PROJECTION);
    if (device != nullptr) {
        glLoadMatrixf(device);
    } else {
        glLoadIdentity();
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (view.fogged) glDisable(GL_FOG);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(SpriteVertex), &array->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(SpriteVertex), &array->s);
    glColorPointer(4, GL_FLOAT, sizeof(SpriteVertex), &array->red);
    glDrawArrays(GL_QUADS, first, count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    if (view.fogged) glEnable(GL_FOG);
    // The view and projection back as the camera set them.
    glLoadMatrixf(view.modelview);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(view.projection);
    glMatrixMode(GL_MODELVIEW);
}
