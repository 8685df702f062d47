#include "host/opaque_alpha.h"

#include <GL/gl.h>

void opaqueAlphaSetUp() {
    // Black, as the scene clears, but opaque.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void opaqueAlphaBeforeFrame() {
    // Every frame: the scene sets its own clear colour, alpha 0, again when it
    // heals lost GL state.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}
