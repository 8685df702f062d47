#include "recording_gl.h"

#include <cstdio>
#include <initializer_list>

namespace {

struct State {
    std::vector<glrec::Call> calls;
    GLenum mode = GL_MODELVIEW;
    int modelviewDepth = 1;
    int projectionDepth = 1;
};

State& state() {
    static State s;
    return s;
}

void record(const char* name, std::initializer_list<double> args) {
    state().calls.push_back(glrec::Call{name, std::vector<double>(args)});
}

int& currentDepth() {
    return state().mode == GL_PROJECTION ? state().projectionDepth : state().modelviewDepth;
}

}  // namespace

namespace glrec {

std::string Call::text() const {
    std::string out = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%.9g", args[i]);
        if (i != 0) out += ", ";
        out += number;
    }
    return out + ")";
}

const std::vector<Call>& calls() { return state().calls; }

std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const Call& c : state().calls) out.push_back(c.text());
    return out;
}

void clear() { state().calls.clear(); }

int stackDepth(GLenum mode) {
    return mode == GL_PROJECTION ? state().projectionDepth : state().modelviewDepth;
}

GLenum matrixMode() { return state().mode; }

void reset() { state() = State(); }

}  // namespace glrec

extern "C" {

void APIENTRY glBegin(GLenum mode) { record("glBegin", {double(mode)}); }
void APIENTRY glEnd() { record("glEnd", {}); }
void APIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) { record("glVertex3f", {x, y, z}); }
void APIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b) { record("glColor3f", {r, g, b}); }
void APIENTRY glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    record("glColor4f", {r, g, b, a});
}
void APIENTRY glPointSize(GLfloat size) { record("glPointSize", {size}); }
void APIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    record("glRotatef", {angle, x, y, z});
}
void APIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) { record("glTranslatef", {x, y, z}); }
void APIENTRY glPushMatrix() {
    record("glPushMatrix", {});
    ++currentDepth();
}
void APIENTRY glPopMatrix() {
    record("glPopMatrix", {});
    if (currentDepth() > 1) --currentDepth();
}
void APIENTRY glLoadIdentity() { record("glLoadIdentity", {}); }
void APIENTRY glMatrixMode(GLenum mode) {
    record("glMatrixMode", {double(mode)});
    state().mode = mode;
}
void APIENTRY glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    record("glViewport", {double(x), double(y), double(w), double(h)});
}
void APIENTRY glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    record("glFrustum", {l, r, b, t, n, f});
}
void APIENTRY glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    record("glClearColor", {r, g, b, a});
}
void APIENTRY glClearDepth(GLclampd depth) { record("glClearDepth", {depth}); }
void APIENTRY glClear(GLbitfield mask) { record("glClear", {double(mask)}); }
void APIENTRY glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    record("glColorMask", {double(r), double(g), double(b), double(a)});
}
void APIENTRY glPushAttrib(GLbitfield mask) {
    record("glPushAttrib", {double(mask)});
}
void APIENTRY glPopAttrib() {
    record("glPopAttrib", {});
}
void APIENTRY glRasterPos3f(GLfloat x, GLfloat y, GLfloat z) {
    record("glRasterPos3f", {x, y, z});
}
void APIENTRY glBitmap(GLsizei w, GLsizei h, GLfloat xo, GLfloat yo, GLfloat xm, GLfloat ym,
                       const GLubyte*) {
    record("glBitmap", {double(w), double(h), xo, yo, xm, ym});
}
void APIENTRY glListBase(GLuint base) {
    record("glListBase", {double(base)});
}
// The characters as arguments, so a test reads back the text drawn.
void APIENTRY glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
    std::vector<double> codes;
    if (type == GL_UNSIGNED_BYTE)
        for (GLsizei i = 0; i < n; ++i) codes.push_back(static_cast<const GLubyte*>(lists)[i]);
    state().calls.push_back(glrec::Call{"glCallLists", codes});
}
void APIENTRY glShadeModel(GLenum mode) { record("glShadeModel", {double(mode)}); }
void APIENTRY glFrontFace(GLenum mode) { record("glFrontFace", {double(mode)}); }
void APIENTRY glBlendFunc(GLenum s, GLenum d) { record("glBlendFunc", {double(s), double(d)}); }
void APIENTRY glEnable(GLenum cap) { record("glEnable", {double(cap)}); }
void APIENTRY glDisable(GLenum cap) { record("glDisable", {double(cap)}); }
void APIENTRY glFogi(GLenum name, GLint value) { record("glFogi", {double(name), double(value)}); }
void APIENTRY glFogf(GLenum name, GLfloat value) { record("glFogf", {double(name), value}); }
void APIENTRY glHint(GLenum target, GLenum mode) {
    record("glHint", {double(target), double(mode)});
}
void APIENTRY glFinish() { record("glFinish", {}); }
void APIENTRY glFlush() { record("glFlush", {}); }

}  // extern "C"
