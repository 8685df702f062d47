#pragma once

// The browser's side of our GL: one shader program that draws what the
// sprites submit (cloud/sprite_batch.cpp), as GL 1.1's fixed pipeline would:
// quads of interleaved vertices, each a position, a texture coordinate and a
// colour, through the two matrices, the colour times the texture (GL_MODULATE).
// Knows WebGL only; web/gl_subset.cpp keeps GL 1.1's state and calls it.

// One attribute of the vertices: `size` floats from `offset` bytes into each.
struct DeviceAttribute {
    int size = 0;
    int offset = 0;
};

struct DeviceQuads {
    // The first vertex, and bytes from one vertex to the next.
    const void* vertices = nullptr;
    int stride = 0;
    // Vertices, four a quad.
    int count = 0;
    DeviceAttribute position;
    DeviceAttribute texCoord;
    DeviceAttribute colour;
    const float* modelview = nullptr;
    const float* projection = nullptr;
    // The device texture to modulate by.
    unsigned texture = 0;
};

// Compiles the program and makes the buffers in the current context; false
// when the browser refuses. Called again after a lost context came back.
bool deviceOpen();
// The context was lost: every WebGL name is gone, and none may be used again.
void deviceForget();
void deviceDrawQuads(const DeviceQuads& quads);
