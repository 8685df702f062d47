#pragma once

#include <cstddef>

// The browser's side of our GL: one shader program that does what GL 1.1's
// fixed pipeline does for the scene (two matrices, a colour, a texture under
// GL_MODULATE, linear fog to black), its buffers, and the draw. Knows WebGL
// only; web/gl_subset.cpp keeps GL 1.1's state and calls it.

// One vertex array as glVertexPointer and its kind give it.
struct DeviceArray {
    bool enabled = false;
    int size = 4;
    // GL_FLOAT or GL_UNSIGNED_BYTE (read as 0..1).
    unsigned type = 0;
    // Bytes from one vertex to the next (never 0: the caller works out tight packing).
    int stride = 0;
    const void* pointer = nullptr;
};

struct DeviceDraw {
    // GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN or GL_QUADS.
    unsigned mode = 0;
    int first = 0;
    int count = 0;
    DeviceArray position;
    DeviceArray texCoord;
    DeviceArray colour;
    // The colour of a vertex when the colour array is off.
    float currentColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float* modelview = nullptr;
    const float* projection = nullptr;
    // The device texture to modulate by; 0 when texturing is off.
    unsigned texture = 0;
    bool fogged = false;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
};

// Compiles the program and makes the buffers in the current context; false
// when the browser refuses. Called again after a lost context came back.
bool deviceOpen();
// The context was lost: every WebGL name is gone, and none may be used again.
void deviceForget();
void deviceDraw(const DeviceDraw& draw);
