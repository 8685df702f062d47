#include "recording_gl.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>

namespace {

using glrec::Matrix;

Matrix identity() {
    Matrix out = {};
    for (int i = 0; i < 4; ++i) out.m[i * 5] = 1.0;
    return out;
}

// a * b, column-major.
Matrix product(const Matrix& a, const Matrix& b) {
    Matrix out = {};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) out.m[col * 4 + row] += a.m[k * 4 + row] * b.m[col * 4 + k];
    return out;
}

struct ClientArray {
    bool enabled = false;
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const GLvoid* pointer = nullptr;
};

struct State {
    std::vector<glrec::Call> calls;
    GLenum mode = GL_MODELVIEW;
    // Bottom first; GL starts each stack at depth 1 with the identity.
    std::vector<Matrix> modelview{identity()};
    std::vector<Matrix> projection{identity()};
    GLint viewport[4] = {0, 0, 0, 0};
    std::set<GLenum> enabledCaps{GL_DITHER};
    std::map<GLenum, GLfloat> fog{{GL_FOG_START, 0.0f}, {GL_FOG_END, 1.0f}};
    ClientArray vertexArray;
    ClientArray colourArray;
    ClientArray texCoordArray;
    std::vector<glrec::Draw> draws;
    GLuint nextTexture = 1;
    GLuint boundTexture = 0;
    std::map<GLuint, glrec::Image> images;
};

State& state() {
    static State s;
    return s;
}

void record(const char* name, std::initializer_list<double> args) {
    state().calls.push_back(glrec::Call{name, std::vector<double>(args)});
}

std::vector<Matrix>& currentStack() {
    return state().mode == GL_PROJECTION ? state().projection : state().modelview;
}

// GL keeps its matrices in single precision.
void multiply(const Matrix& m) {
    Matrix& top = currentStack().back();
    top = product(top, m);
    for (double& v : top.m) v = static_cast<float>(v);
}

// Component i of element `index` of a client array, as a double.
double element(const ClientArray& a, GLint index, int i) {
    const int bytes = a.type == GL_FLOAT ? 4 : a.type == GL_DOUBLE ? 8 : 1;
    const GLsizei stride = a.stride != 0 ? a.stride : a.size * bytes;
    const unsigned char* at = static_cast<const unsigned char*>(a.pointer) + index * stride;
    if (a.type == GL_FLOAT) {
        GLfloat v;
        std::memcpy(&v, at + i * 4, 4);
        return v;
    }
    if (a.type == GL_DOUBLE) {
        GLdouble v;
        std::memcpy(&v, at + i * 8, 8);
        return v;
    }
    return at[i] / 255.0;
}

void readArray(const ClientArray& a, GLint index, double* out, int count) {
    if (!a.enabled || a.pointer == nullptr) return;
    for (int i = 0; i < a.size && i < count; ++i) out[i] = element(a, index, i);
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

void clear() {
    state().calls.clear();
    state().draws.clear();
}

int stackDepth(GLenum mode) {
    return static_cast<int>(mode == GL_PROJECTION ? state().projection.size()
                                                  : state().modelview.size());
}

GLenum matrixMode() { return state().mode; }

void reset() { state() = State(); }

Matrix top(GLenum mode) {
    return mode == GL_PROJECTION ? state().projection.back() : state().modelview.back();
}

bool enabled(GLenum cap) {
    return state().enabledCaps.count(cap) != 0;
}

const std::vector<Draw>& draws() {
    return state().draws;
}

const Image* image(GLuint texture) {
    const auto found = state().images.find(texture);
    return found == state().images.end() ? nullptr : &found->second;
}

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
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (length == 0.0) return;
    const double ux = x / length, uy = y / length, uz = z / length;
    const double a = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    Matrix r = identity();
    r.m[0] = t * ux * ux + c;
    r.m[1] = t * ux * uy + s * uz;
    r.m[2] = t * ux * uz - s * uy;
    r.m[4] = t * ux * uy - s * uz;
    r.m[5] = t * uy * uy + c;
    r.m[6] = t * uy * uz + s * ux;
    r.m[8] = t * ux * uz + s * uy;
    r.m[9] = t * uy * uz - s * ux;
    r.m[10] = t * uz * uz + c;
    multiply(r);
}
void APIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    record("glTranslatef", {x, y, z});
    Matrix t = identity();
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    multiply(t);
}
void APIENTRY glPushMatrix() {
    record("glPushMatrix", {});
    currentStack().push_back(currentStack().back());
}
void APIENTRY glPopMatrix() {
    record("glPopMatrix", {});
    if (currentStack().size() > 1) currentStack().pop_back();
}
void APIENTRY glLoadIdentity() {
    record("glLoadIdentity", {});
    currentStack().back() = identity();
}
void APIENTRY glLoadMatrixf(const GLfloat* m) {
    record("glLoadMatrixf", {});
    for (int i = 0; i < 16; ++i) currentStack().back().m[i] = m[i];
}
void APIENTRY glMatrixMode(GLenum mode) {
    record("glMatrixMode", {double(mode)});
    state().mode = mode;
}
void APIENTRY glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    record("glViewport", {double(x), double(y), double(w), double(h)});
    state().viewport[0] = x;
    state().viewport[1] = y;
    state().viewport[2] = w;
    state().viewport[3] = h;
}
void APIENTRY glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    record("glScissor", {double(x), double(y), double(w), double(h)});
}
void APIENTRY glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    record("glFrustum", {l, r, b, t, n, f});
    Matrix m = {};
    m.m[0] = 2.0 * n / (r - l);
    m.m[5] = 2.0 * n / (t - b);
    m.m[8] = (r + l) / (r - l);
    m.m[9] = (t + b) / (t - b);
    m.m[10] = -(f + n) / (f - n);
    m.m[11] = -1.0;
    m.m[14] = -2.0 * f * n / (f - n);
    multiply(m);
}
void APIENTRY glGetFloatv(GLenum name, GLfloat* out) {
    record("glGetFloatv", {double(name)});
    if (name == GL_MODELVIEW_MATRIX || name == GL_PROJECTION_MATRIX) {
        const Matrix m = glrec::top(name == GL_PROJECTION_MATRIX ? GL_PROJECTION : GL_MODELVIEW);
        for (int i = 0; i < 16; ++i) out[i] = static_cast<GLfloat>(m.m[i]);
    } else if (state().fog.count(name) != 0) {
        out[0] = state().fog[name];
    }
}
void APIENTRY glGetIntegerv(GLenum name, GLint* out) {
    record("glGetIntegerv", {double(name)});
    if (name == GL_VIEWPORT) {
        for (int i = 0; i < 4; ++i) out[i] = state().viewport[i];
    } else if (name == GL_MATRIX_MODE) {
        out[0] = static_cast<GLint>(state().mode);
    }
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
void APIENTRY glEnable(GLenum cap) {
    record("glEnable", {double(cap)});
    state().enabledCaps.insert(cap);
}
void APIENTRY glDisable(GLenum cap) {
    record("glDisable", {double(cap)});
    state().enabledCaps.erase(cap);
}
GLboolean APIENTRY glIsEnabled(GLenum cap) {
    record("glIsEnabled", {double(cap)});
    return glrec::enabled(cap) ? GL_TRUE : GL_FALSE;
}
void APIENTRY glFogi(GLenum name, GLint value) {
    record("glFogi", {double(name), double(value)});
    state().fog[name] = static_cast<GLfloat>(value);
}
void APIENTRY glFogf(GLenum name, GLfloat value) {
    record("glFogf", {double(name), value});
    state().fog[name] = value;
}
void APIENTRY glHint(GLenum target, GLenum mode) {
    record("glHint", {double(target), double(mode)});
}
void APIENTRY glFinish() { record("glFinish", {}); }
void APIENTRY glFlush() { record("glFlush", {}); }

// Client arrays: pointers are kept, not printed; a draw reads them.
void APIENTRY glEnableClientState(GLenum array) {
    record("glEnableClientState", {double(array)});
    if (array == GL_VERTEX_ARRAY) state().vertexArray.enabled = true;
    if (array == GL_COLOR_ARRAY) state().colourArray.enabled = true;
    if (array == GL_TEXTURE_COORD_ARRAY) state().texCoordArray.enabled = true;
}
void APIENTRY glDisableClientState(GLenum array) {
    record("glDisableClientState", {double(array)});
    if (array == GL_VERTEX_ARRAY) state().vertexArray.enabled = false;
    if (array == GL_COLOR_ARRAY) state().colourArray.enabled = false;
    if (array == GL_TEXTURE_COORD_ARRAY) state().texCoordArray.enabled = false;
}
void APIENTRY glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    record("glVertexPointer", {double(size), double(type), double(stride)});
    state().vertexArray = ClientArray{state().vertexArray.enabled, size, type, stride, pointer};
}
void APIENTRY glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    record("glColorPointer", {double(size), double(type), double(stride)});
    state().colourArray = ClientArray{state().colourArray.enabled, size, type, stride, pointer};
}
void APIENTRY glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    record("glTexCoordPointer", {double(size), double(type), double(stride)});
    state().texCoordArray = ClientArray{state().texCoordArray.enabled, size, type, stride, pointer};
}
void APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    record("glDrawArrays", {double(mode), double(first), double(count)});
    glrec::Draw draw{mode, {}, state().boundTexture, glrec::enabled(GL_TEXTURE_2D)};
    for (GLint i = first; i < first + count; ++i) {
        glrec::DrawnVertex v = {{0, 0, 0, 1}, {0, 0}, {1, 1, 1, 1}};
        readArray(state().vertexArray, i, v.position, 4);
        readArray(state().texCoordArray, i, v.texCoord, 2);
        readArray(state().colourArray, i, v.colour, 4);
        draw.vertices.push_back(v);
    }
    state().draws.push_back(draw);
}

// Textures: names count up from 1; images are kept per name.
void APIENTRY glGenTextures(GLsizei n, GLuint* names) {
    record("glGenTextures", {double(n)});
    for (GLsizei i = 0; i < n; ++i) names[i] = state().nextTexture++;
}
void APIENTRY glDeleteTextures(GLsizei n, const GLuint* names) {
    record("glDeleteTextures", {double(n)});
    for (GLsizei i = 0; i < n; ++i) state().images.erase(names[i]);
}
void APIENTRY glBindTexture(GLenum target, GLuint texture) {
    record("glBindTexture", {double(target), double(texture)});
    state().boundTexture = texture;
}
void APIENTRY glTexParameteri(GLenum target, GLenum name, GLint value) {
    record("glTexParameteri", {double(target), double(name), double(value)});
}
void APIENTRY glTexEnvi(GLenum target, GLenum name, GLint value) {
    record("glTexEnvi", {double(target), double(name), double(value)});
}
void APIENTRY glPixelStorei(GLenum name, GLint value) {
    record("glPixelStorei", {double(name), double(value)});
}
// Byte images of one byte per texel only (GL_ALPHA, GL_LUMINANCE), rows packed.
void APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                           GLsizei height, GLint border, GLenum format, GLenum type,
                           const GLvoid* pixels) {
    record("glTexImage2D", {double(target), double(level), double(internalFormat), double(width),
                            double(height), double(border), double(format), double(type)});
    glrec::Image out{internalFormat, width, height, format, {}};
    if (pixels != nullptr && type == GL_UNSIGNED_BYTE) {
        const unsigned char* bytes = static_cast<const unsigned char*>(pixels);
        out.bytes.assign(bytes, bytes + static_cast<std::size_t>(width) * height);
    }
    state().images[state().boundTexture] = out;
}

}  // extern "C"
