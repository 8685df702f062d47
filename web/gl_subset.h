#pragma once

// The GL 1.1 that the portable layers call, over the browser's WebGL: the
// state the browser does not keep (matrix stacks, client arrays, the error
// flag) held here, and the sprites' quads drawn through web/webgl_device.
// GL's entry points themselves are the ones <GL/gl.h> names; this is what
// the page adds to them.
//
// It draws what the sprites submit: GL_QUADS of interleaved float arrays
// (position, texture coordinate, colour), textured, with GL's fog off. Any
// other draw fails with GL_INVALID_OPERATION (another mode with
// GL_INVALID_ENUM) and draws nothing. The scene's fixed state that no such
// draw reads (shading, front face, hints, the fog's law, point smoothing,
// the clear depth, the texture environment, the current colour) is checked
// as GL checks it and kept nowhere.
//
// Where WebGL would differ from GL 1.1 it is made to match here, so the
// browser logs nothing and the scene never sees an error it did not cause:
// GL_ALPHA8 is GL_ALPHA; an alpha texture is uploaded with white beside its
// alpha, as GL_MODULATE reads one (WebGL would read black); GL_CLAMP samples
// as GL_CLAMP_TO_EDGE; the stack depths are answered from our stacks.

// Sets up the current WebGL context for our GL; false when it cannot draw.
bool glSubsetOpen();
// The context was lost: its textures and buffers are gone. GL's state on our
// side stays; the texture names made before are forgotten.
void glSubsetContextLost();
// The context came back: what glSubsetOpen did, and the state WebGL holds
// (blending, scissor, clear colour, viewport, colour mask) set again. The
// caller makes its textures again.
bool glSubsetContextRestored();
