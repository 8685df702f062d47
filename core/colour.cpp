/*
 * Keeps the components as given, unclamped, until apply passes them to OpenGL.
 */
#include "core/colour.h"

#include <GL/gl.h>

void Colour::set(float r, float g, float b, float a) {
    red = r;
    green = g;
    blue = b;
    alpha = a;
}

void Colour::apply(int components) const {
    if (components == 4) {
        glColor4f(red, green, blue, alpha);
    } else {
        // glColor3f also sets the current alpha to 1.
        glColor3f(red, green, blue);
    }
}
