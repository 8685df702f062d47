#pragma once
// A recording OpenGL 1.1 for unit tests: linked in place of libGL, it keeps
// every call with its arguments so a test can read back the exact sequence.
#include <GL/gl.h>

#include <string>
#include <vector>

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

}  // namespace glrec
