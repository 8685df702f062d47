/*
 * Routes the program's OpenGL calls through pointers that are filled at run time. One list of
 * entry points is expanded three times: into functions that do nothing, into slots that start out
 * pointing at those functions, and into a table tying each name to its slot and its inert
 * function. loadOpenGL hands that table to the system library code together with the DLL's name.
 * Because the three expansions share the list, a row added there reaches all of them.
 */
#include "app/gl_entry_points.h"

#include <windows.h>
// gl.h needs the types of windows.h first.
#include <GL/gl.h>

#include <type_traits>

#include "app/system_library.h"

// Every entry point: result, name, parameter types, and the bytes of its
// parameters on 32-bit x86, which the name of its slot there carries
// (__imp__glBegin@4).
#define ORBIVANE_GL_ENTRY_POINTS(X)                                                             \
    X(void, glBegin, (GLenum), 4)                                                               \
    X(void, glBindTexture, (GLenum, GLuint), 8)                                                 \
    X(void, glBlendFunc, (GLenum, GLenum), 8)                                                   \
    X(void, glClear, (GLbitfield), 4)                                                           \
    X(void, glClearColor, (GLclampf, GLclampf, GLclampf, GLclampf), 16)                         \
    X(void, glClearDepth, (GLclampd), 8)                                                        \
    X(void, glColor3f, (GLfloat, GLfloat, GLfloat), 12)                                         \
    X(void, glColor4f, (GLfloat, GLfloat, GLfloat, GLfloat), 16)                                \
    X(void, glColorMask, (GLboolean, GLboolean, GLboolean, GLboolean), 16)                      \
    X(void, glColorPointer, (GLint, GLenum, GLsizei, const GLvoid*), 16)                        \
    X(void, glCopyTexSubImage2D, (GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei), \
      32)                                                                                       \
    X(void, glDeleteTextures, (GLsizei, const GLuint*), 8)                                      \
    X(void, glDisable, (GLenum), 4)                                                             \
    X(void, glDisableClientState, (GLenum), 4)                                                  \
    X(void, glDrawArrays, (GLenum, GLint, GLsizei), 12)                                         \
    X(void, glEnable, (GLenum), 4)                                                              \
    X(void, glEnableClientState, (GLenum), 4)                                                   \
    X(void, glEnd, (), 0)                                                                       \
    X(void, glFinish, (), 0)                                                                    \
    X(void, glFogf, (GLenum, GLfloat), 8)                                                       \
    X(void, glFogi, (GLenum, GLint), 8)                                                         \
    X(void, glFrontFace, (GLenum), 4)                                                           \
    X(void, glFrustum, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble), 48)        \
    X(void, glGenTextures, (GLsizei, GLuint*), 8)                                               \
    X(GLenum, glGetError, (), 0)                                                                \
    X(void, glGetIntegerv, (GLenum, GLint*), 8)                                                 \
    X(void, glHint, (GLenum, GLenum), 8)                                                        \
    X(void, glLoadIdentity, (), 0)                                                              \
    X(void, glLoadMatrixf, (const GLfloat*), 4)                                                 \
    X(void, glMatrixMode, (GLenum), 4)                                                          \
    X(void, glPointSize, (GLfloat), 4)                                                          \
    X(void, glPopMatrix, (), 0)                                                                 \
    X(void, glPushMatrix, (), 0)                                                                \
    X(void, glRotatef, (GLfloat, GLfloat, GLfloat, GLfloat), 16)                                \
    X(void, glScissor, (GLint, GLint, GLsizei, GLsizei), 16)                                    \
    X(void, glShadeModel, (GLenum), 4)                                                          \
    X(void, glTexCoordPointer, (GLint, GLenum, GLsizei, const GLvoid*), 16)                     \
    X(void, glTexEnvi, (GLenum, GLenum, GLint), 12)                                             \
    X(void, glTexImage2D,                                                                       \
      (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*), 36)       \
    X(void, glTexParameteri, (GLenum, GLenum, GLint), 12)                                       \
    X(void, glTranslatef, (GLfloat, GLfloat, GLfloat), 12)                                      \
    X(void, glVertex3f, (GLfloat, GLfloat, GLfloat), 12)                                        \
    X(void, glVertexPointer, (GLint, GLenum, GLsizei, const GLvoid*), 16)                       \
    X(void, glViewport, (GLint, GLint, GLsizei, GLsizei), 16)                                   \
    X(HGLRC, wglCreateContext, (HDC), 4)                                                        \
    X(BOOL, wglDeleteContext, (HGLRC), 4)                                                       \
    X(BOOL, wglMakeCurrent, (HDC, HGLRC), 8)

// A slot's symbol: what the compiler calls through for a function the
// headers declare as imported. Natively (the Win32 substitute) the calls are
// linked directly, and the slots are only looked up, never called.
#if defined(_WIN64)
#define ORBIVANE_SLOT_SYMBOL(name, bytes) __asm__("__imp_" #name)
#elif defined(_WIN32)
// On 32-bit x86 a stdcall function's symbol carries a leading underscore and its parameter bytes,
// and the import prefix goes in front. glColor3f takes three floats of 4 bytes, so its slot is
// __imp__glColor3f@12; glFrustum takes six doubles of 8, which gives @48. A wrong count in the
// list would name a symbol that no call refers to, and the link would miss the right one.
#define ORBIVANE_SLOT_SYMBOL(name, bytes) __asm__("__imp__" #name "@" #bytes)
#else
// With no symbol given, a slot keeps its ordinary C++ name inside glSlots and cannot clash with
// the real function of the same name.
#define ORBIVANE_SLOT_SYMBOL(name, bytes)
#endif

namespace {
namespace inert {

// What each entry point does until it is loaded: nothing, answering 0.
#define ORBIVANE_INERT(result, name, parameters, bytes)                    \
    result APIENTRY name parameters {                                      \
        return result();                                                   \
    }                                                                      \
    static_assert(std::is_same<decltype(&name), decltype(&::name)>::value, \
                  #name " is declared otherwise");
// The expression result() gives 0, a null handle or FALSE according to the type, and is also valid
// for void. So wglCreateContext answers null until the load. The assertion compares each signature
// with the header's, calling convention included: callers use the header's type, and on 32-bit x86
// a mismatch would unbalance the stack. It only names the global function inside decltype, which
// creates no reference for the linker.
ORBIVANE_GL_ENTRY_POINTS(ORBIVANE_INERT)
#undef ORBIVANE_INERT

}  // namespace inert
}  // namespace

namespace glSlots {
// FARPROC serves only to hold the address; the calling code applies the header's own type.
// Starting at the inert function means a call made before the load still lands on a matching
// signature.
#define ORBIVANE_SLOT(result, name, parameters, bytes) \
    FARPROC name ORBIVANE_SLOT_SYMBOL(name, bytes) = asRoutine(&inert::name);
// The slots stand outside the unnamed namespace because calls in other source files have to reach
// their symbols at link time.
ORBIVANE_GL_ENTRY_POINTS(ORBIVANE_SLOT)
#undef ORBIVANE_SLOT
}  // namespace glSlots

namespace {
// Each row holds the name to look up, the address of the slot to fill and the inert routine that
// belongs to it. The name is spelled from the same token as the slot, so the two cannot drift
// apart. It is the plain name, without the underscore and byte count of the 32-bit symbol.
const SystemRoutine entryPoints[] = {
#define ORBIVANE_ROW(result, name, parameters, bytes) \
    {#name, &glSlots::name, asRoutine(&inert::name)},
    ORBIVANE_GL_ENTRY_POINTS(ORBIVANE_ROW)
#undef ORBIVANE_ROW
};
}  // namespace

// Has to succeed before a context is made, since the inert wglCreateContext only answers null.
// Display::setupPixelFormat calls it ahead of ChoosePixelFormat and treats false as having no
// format.
bool loadOpenGL() {
    return loadSystemRoutines("opengl32.dll", entryPoints);
}
