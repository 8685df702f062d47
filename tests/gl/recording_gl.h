#pragma once
// A recording OpenGL 1.1 for unit tests: linked in place of libGL, it keeps
// every call with its arguments so a test can read back the exact sequence.
#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "fault_switch.h"

namespace glrec {

struct Call {
    std::string name;
    std::vector<double> args;
    // "glRotatef(30, 0, 1, 0)", numbers printed with 9 significant digits.
    std::string text() const;
};

const std::vector<Call>& calls();
// The calls as text, for comparing whole sequences.
std::vector<std::string> texts();
void clear();

// Matrix stack depths as GL would keep them (1 at start; a pop at depth 1
// underflows and changes nothing).
int stackDepth(GLenum mode);
GLenum matrixMode();
// Clears the log and puts the stacks back to their start state.
void reset();

// GL's state as far as the recorder keeps it, for glGet* answers and checks.
// Matrices are column-major, as GL keeps them. The recorder does no matrix
// arithmetic: a stack's top is the identity or the matrix loaded
// (glLoadIdentity, glLoadMatrixf), and unknown (NaN) after a rotation,
// translation or frustum.
struct Matrix {
    double m[16];
};
Matrix top(GLenum mode);
Matrix identity();
bool enabled(GLenum cap);

// One vertex as a glDrawArrays call read it from the enabled client arrays
// (components an array does not give keep GL's defaults).
struct DrawnVertex {
    double position[4];
    double texCoord[2];
    double colour[4];
};
// The state a draw was issued under.
struct DrawState {
    bool blend;
    GLenum blendSource;
    GLenum blendDestination;
    bool fog;
    GLint viewport[4];
    Matrix modelview;
    Matrix projection;
    // Vertex, texture-coordinate and colour arrays all enabled.
    bool arrays;
    // The bound texture has an image.
    bool textureImage;
    bool scissor;
    GLint scissorBox[4];
};
struct Draw {
    GLenum mode;
    std::vector<DrawnVertex> vertices;
    // The texture bound and whether texturing was enabled when it was issued.
    GLuint texture;
    bool textured;
    DrawState state;
    // Its place in calls(): what came before it since clear().
    std::size_t at;
};
const std::vector<Draw>& draws();

// The last image given to glTexImage2D for a texture name.
struct Image {
    GLint internalFormat;
    GLsizei width;
    GLsizei height;
    GLenum format;
    std::vector<unsigned char> bytes;
};
const Image* image(GLuint texture);
// How many texture names (0, the default texture, aside) hold an image.
int texturesWithImage();

// Each glClear: its mask, whether the scissor test was on and its box, the
// clear colour, and its place in calls().
struct Clear {
    GLbitfield mask;
    bool scissor;
    double colour[4];
    GLint scissorBox[4];
    std::size_t at;
};
const std::vector<Clear>& clears();

// Each glCopyTexSubImage2D: into which texture and where, from which part of
// the frame, and its place in calls().
struct Copy {
    GLuint texture;
    GLint level;
    GLint offset[2];
    GLint from[2];
    GLsizei size[2];
    std::size_t at;
};
const std::vector<Copy>& copies();

// What glGetIntegerv(GL_MAX_TEXTURE_SIZE) answers, and the largest side
// glTexImage2D takes (GL_INVALID_VALUE beyond it): 1024 after reset(), the
// software GL of Windows' own.
void setMaxTextureSize(GLint side);

// The error glGetError would give next (GL_NO_ERROR when none).
GLenum pendingError();

// Whether a context is current on the calling thread. The recorder alone
// always has one; a test that runs it beside the Win32 stand-in tells it.
// With none, every call does nothing (glGetError gives GL_NO_ERROR and reads
// leave their output alone), as the system's GL makes it.
void useContextQuery(std::function<bool()> current);
// What a driver would not take: a glDrawArrays with no current context, or
// one that reads an enabled array whose pointer is null (a real driver reads
// address 0). Such a draw is not kept in draws().
const std::vector<std::string>& driverFaults();

// The fault switch: arm(nth, function) fails the nth GL call (every call but
// glGetError can fail), or the nth call of `function`. The failed call has no
// effect and sets GL_OUT_OF_MEMORY. Off after reset() (unless ORBIVANE_FAULT
// armed it).
FaultCounter& faults();

}  // namespace glrec
