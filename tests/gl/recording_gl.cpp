/*
 * Defines the OpenGL entry points for tests, so that code linked with it draws into a log instead
 * of onto a screen. Each GL function logs its call first, then returns without further effect if
 * no context is current or the fault switch fails it; otherwise it updates one shared State where
 * that call has something to keep. Draws, clears and copies are stored with a snapshot of what
 * they depend on and their index in the call log. The glrec functions are the tests' side: they
 * read that State, set its limits and context query, and empty it between checks.
 */
#include "recording_gl.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>

namespace {

using glrec::identity;
using glrec::Matrix;

// One client array as its pointer call last described it, starting with GL's own defaults. The
// pointer is borrowed: the caller's memory must still be there when glDrawArrays reads it.
struct ClientArray {
    bool enabled = false;
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const GLvoid* pointer = nullptr;
};

// Everything the recorder knows, in one object, so that reset() can replace it whole. Most
// starting values are those of a new GL context, such as blending with GL_ONE and GL_ZERO.
struct State {
    std::vector<glrec::Call> calls;
    GLenum mode = GL_MODELVIEW;
    // Bottom first; GL starts each stack at depth 1 with the identity.
    std::vector<Matrix> modelview{identity()};
    std::vector<Matrix> projection{identity()};
    GLint viewport[4] = {0, 0, 0, 0};
    // Dithering is the capability here that GL starts with switched on.
    std::set<GLenum> enabledCaps{GL_DITHER};
    // glGetFloatv answers only for names in this map, so GL's initial fog range has to be in it
    // from the start.
    std::map<GLenum, GLfloat> fog{{GL_FOG_START, 0.0f}, {GL_FOG_END, 1.0f}};
    ClientArray vertexArray;
    ClientArray colourArray;
    ClientArray texCoordArray;
    std::vector<glrec::Draw> draws;
    // Name 0 is GL's default texture, so generated names start after it.
    GLuint nextTexture = 1;
    GLuint boundTexture = 0;
    // By texture name; an upload with nothing bound lands under 0.
    std::map<GLuint, glrec::Image> images;
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
    GLfloat clearColour[4] = {0, 0, 0, 0};
    GLenum error = GL_NO_ERROR;
    std::vector<glrec::Clear> clears;
    std::vector<glrec::Copy> copies;
    GLint scissorBox[4] = {0, 0, 0, 0};
    GLint maxTextureSize = 1024;
    FaultCounter faults{"gl"};
    // Empty means that a context counts as current.
    std::function<bool()> contextCurrent;
    // What a real driver might have crashed on, in words. clear() keeps these; only reset() drops
    // them.
    std::vector<std::string> driverFaults;
};

// Built on first use, so a GL call made while other statics are being constructed still finds it.
State& state() {
    static State s;
    return s;
}

// GL keeps the first error until glGetError takes it.
void setError(GLenum error) {
    if (state().error == GL_NO_ERROR) state().error = error;
}

// Counts a call; true when the fault switch fails it: it then has no effect
// but the error it leaves. Inlined into each GL function, so the site it
// takes is the caller's.
__attribute__((always_inline)) inline bool faulted(const char* name) {
    if (!state().faults.fails(name, ORBIVANE_CALL_SITE)) return false;
    setError(GL_OUT_OF_MEMORY);
    return true;
}

bool contextCurrent() {
    return !state().contextCurrent || state().contextCurrent();
}

// Logs a call; true when it must have no effect: the switch failed it, or no
// context is current, where the system's GL makes every call do nothing (and
// no driver is there to fail it).
__attribute__((always_inline)) inline bool record(const char* name,
                                                  std::initializer_list<double> args) {
    // Logged before either check, so calls without effect show up too, and a caller that goes on
    // finds its own entry at calls.size() - 1.
    state().calls.push_back(glrec::Call{name, std::vector<double>(args)});
    if (!contextCurrent()) return true;
    return faulted(name);
}

std::vector<Matrix>& currentStack() {
    // Every mode but GL_PROJECTION means the modelview stack; stackDepth() and top() choose the
    // same way.
    return state().mode == GL_PROJECTION ? state().projection : state().modelview;
}

// The recorder works out no matrix: after a rotation, translation or frustum
// the top is unknown (NaN) until it is loaded again. What the scene draws
// under comes to the sprites as data; the tests compare the calls.
void unknownTop() {
    // NaN is unequal even to itself, so a test comparing an unknown matrix by value fails rather
    // than matching by chance.
    for (double& v : currentStack().back().m) v = std::nan("");
}

// Component i of element `index` of a client array, as a double.
double element(const ClientArray& a, GLint index, int i) {
    const int bytes = a.type == GL_FLOAT ? 4 : a.type == GL_DOUBLE ? 8 : 1;
    // A stride of 0 means tightly packed, as in GL: with three floats an element, element 2 starts
    // at byte 24.
    const GLsizei stride = a.stride != 0 ? a.stride : a.size * bytes;
    const unsigned char* at = static_cast<const unsigned char*>(a.pointer) + index * stride;
    if (a.type == GL_FLOAT) {
        GLfloat v;
        // Copied out because the caller's interleaved data need not be aligned for the type.
        std::memcpy(&v, at + i * 4, 4);
        return v;
    }
    if (a.type == GL_DOUBLE) {
        GLdouble v;
        std::memcpy(&v, at + i * 8, 8);
        return v;
    }
    // Bytes are scaled as GL scales unsigned colours: 255 becomes 1.0. Any type other than float
    // or double ends up here.
    return at[i] / 255.0;
}

void readArray(const ClientArray& a, GLint index, double* out, int count) {
    // What the array does not supply keeps the value the caller put in `out`: all of it when the
    // array is disabled, the fourth component when the size is 3.
    if (!a.enabled) return;
    for (int i = 0; i < a.size && i < count; ++i) out[i] = element(a, index, i);
}

}  // namespace

namespace glrec {

Matrix identity() {
    Matrix out = {};
    // Steps of 5 walk the diagonal of a 4 by 4 matrix: 0, 5, 10 and 15.
    for (int i = 0; i < 4; ++i) out.m[i * 5] = 1.0;
    return out;
}

std::string Call::text() const {
    std::string out = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        char number[32];
        // Nine significant digits tell any two floats apart: 0.5f prints as 0.5, but 22.2f as
        // 22.2000008.
        std::snprintf(number, sizeof number, "%.9g", args[i]);
        if (i != 0) out += ", ";
        out += number;
    }
    return out + ")";
}

// The live log, not a copy: the next GL call may move its elements, so hold no reference to one
// across calls.
const std::vector<Call>& calls() {
    return state().calls;
}

std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const Call& c : state().calls) out.push_back(c.text());
    return out;
}

// Drops the records but leaves GL's state, a pending error and the driver faults. The four lists
// go together because draws, clears and copies hold indices into the calls.
void clear() {
    state().calls.clear();
    state().draws.clear();
    state().clears.clear();
    state().copies.clear();
}

const std::vector<Clear>& clears() {
    return state().clears;
}

const std::vector<Copy>& copies() {
    return state().copies;
}

// Both the answer to GL_MAX_TEXTURE_SIZE and the limit that glTexImage2D enforces.
void setMaxTextureSize(GLint side) {
    state().maxTextureSize = side;
}

// Looks at the error without taking it or logging a call, unlike glGetError.
GLenum pendingError() {
    return state().error;
}

void useContextQuery(std::function<bool()> current) {
    state().contextCurrent = std::move(current);
}

const std::vector<std::string>& driverFaults() {
    return state().driverFaults;
}

FaultCounter& faults() {
    return state().faults;
}

int stackDepth(GLenum mode) {
    return static_cast<int>(mode == GL_PROJECTION ? state().projection.size()
                                                  : state().modelview.size());
}

GLenum matrixMode() {
    return state().mode;
}

// Also forgets the context query, the texture size limit and the fault counter's state, so set
// those after a reset, not before it.
void reset() {
    state() = State();
}

// A copy, which holds NaN after a rotation, translation or frustum until a matrix is loaded.
Matrix top(GLenum mode) {
    return mode == GL_PROJECTION ? state().projection.back() : state().modelview.back();
}

bool enabled(GLenum cap) {
    return state().enabledCaps.count(cap) != 0;
}

const std::vector<Draw>& draws() {
    return state().draws;
}

// Null for a name that has no image, whether it was never uploaded or has been deleted. The
// pointer leads into the map and ends with the texture's deletion or a reset.
const Image* image(GLuint texture) {
    const auto found = state().images.find(texture);
    return found == state().images.end() ? nullptr : &found->second;
}

int texturesWithImage() {
    const auto& images = state().images;
    // Leaves out the default texture's image, so the count covers only named textures that still
    // hold one.
    return static_cast<int>(images.size() - images.count(0));
}

}  // namespace glrec

extern "C" {

// Not fallible: it is how the caller learns of the others.
GLenum APIENTRY glGetError() {
    // Logged by hand, as record() would let the fault switch fail it.
    state().calls.push_back(glrec::Call{"glGetError", {}});
    // Without a context the pending error stays where it is, to be taken once one is current
    // again.
    if (!contextCurrent()) return GL_NO_ERROR;
    const GLenum error = state().error;
    state().error = GL_NO_ERROR;
    return error;
}

// Immediate mode is only logged: vertices between glBegin and glEnd show up in calls(), not in
// draws(), which glDrawArrays alone fills.
void APIENTRY glBegin(GLenum mode) {
    if (record("glBegin", {double(mode)})) return;
}
void APIENTRY glEnd() {
    if (record("glEnd", {})) return;
}
void APIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (record("glVertex3f", {x, y, z})) return;
}
void APIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    if (record("glColor3f", {r, g, b})) return;
}
void APIENTRY glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    if (record("glColor4f", {r, g, b, a})) return;
}
void APIENTRY glPointSize(GLfloat size) {
    if (record("glPointSize", {size})) return;
}
void APIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    if (record("glRotatef", {angle, x, y, z})) return;
    // A zero axis leaves the top known. The squares are taken in double, since a component such as
    // 1e-30 squared would vanish in float.
    if (double(x) * x + double(y) * y + double(z) * z == 0.0) return;
    unknownTop();
}
void APIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    if (record("glTranslatef", {x, y, z})) return;
    unknownTop();
}
void APIENTRY glPushMatrix() {
    if (record("glPushMatrix", {})) return;
    // Mesa's depth: 32 for modelview, 32 for projection.
    if (currentStack().size() >= 32) return setError(GL_STACK_OVERFLOW);
    currentStack().push_back(currentStack().back());
}
void APIENTRY glPopMatrix() {
    if (record("glPopMatrix", {})) return;
    // The bottom matrix has to stay, because the other matrix functions use back() without asking
    // whether the stack is empty.
    if (currentStack().size() <= 1) return setError(GL_STACK_UNDERFLOW);
    // Brings back the saved matrix as it was, so a top made unknown after the push is known again
    // if the saved one was.
    currentStack().pop_back();
}
void APIENTRY glLoadIdentity() {
    if (record("glLoadIdentity", {})) return;
    currentStack().back() = identity();
}
void APIENTRY glLoadMatrixf(const GLfloat* m) {
    // The sixteen values are not in the log entry; they are found through top() and in the state
    // of later draws.
    if (record("glLoadMatrixf", {})) return;
    for (int i = 0; i < 16; ++i) currentStack().back().m[i] = m[i];
}
void APIENTRY glMatrixMode(GLenum mode) {
    if (record("glMatrixMode", {double(mode)})) return;
    state().mode = mode;
}
void APIENTRY glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (record("glViewport", {double(x), double(y), double(w), double(h)})) return;
    state().viewport[0] = x;
    state().viewport[1] = y;
    state().viewport[2] = w;
    state().viewport[3] = h;
}
void APIENTRY glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (record("glScissor", {double(x), double(y), double(w), double(h)})) return;
    state().scissorBox[0] = x;
    state().scissorBox[1] = y;
    state().scissorBox[2] = w;
    state().scissorBox[3] = h;
}
void APIENTRY glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    if (record("glFrustum", {l, r, b, t, n, f})) return;
    unknownTop();
}
void APIENTRY glGetFloatv(GLenum name, GLfloat* out) {
    if (record("glGetFloatv", {double(name)})) return;
    // For an unknown name, as for a call that has no effect, the caller's memory is left as it
    // was.
    if (state().fog.count(name) != 0) out[0] = state().fog[name];
}
// Names not handled below write nothing, so the caller sees whatever its variable held before.
void APIENTRY glGetIntegerv(GLenum name, GLint* out) {
    if (record("glGetIntegerv", {double(name)})) return;
    if (name == GL_VIEWPORT) {
        for (int i = 0; i < 4; ++i) out[i] = state().viewport[i];
    } else if (name == GL_MATRIX_MODE) {
        out[0] = static_cast<GLint>(state().mode);
    } else if (name == GL_MODELVIEW_STACK_DEPTH) {
        out[0] = glrec::stackDepth(GL_MODELVIEW);
    } else if (name == GL_PROJECTION_STACK_DEPTH) {
        out[0] = glrec::stackDepth(GL_PROJECTION);
    } else if (name == GL_MAX_TEXTURE_SIZE) {
        out[0] = state().maxTextureSize;
    }
}
void APIENTRY glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    if (record("glClearColor", {r, g, b, a})) return;
    const GLfloat colour[4] = {r, g, b, a};
    std::memcpy(state().clearColour, colour, sizeof colour);
}
void APIENTRY glClearDepth(GLclampd depth) {
    if (record("glClearDepth", {depth})) return;
}
void APIENTRY glClear(GLbitfield mask) {
    if (record("glClear", {double(mask)})) return;
    const GLfloat* c = state().clearColour;
    const GLint* box = state().scissorBox;
    // Colour and box are copied now, so later changes do not reach back. The box is stored even
    // with the scissor test off; the flag beside it tells whether it counted.
    state().clears.push_back(glrec::Clear{mask,
                                          glrec::enabled(GL_SCISSOR_TEST),
                                          {c[0], c[1], c[2], c[3]},
                                          {box[0], box[1], box[2], box[3]},
                                          state().calls.size() - 1});
}
void APIENTRY glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    if (record("glColorMask", {double(r), double(g), double(b), double(a)})) return;
}
void APIENTRY glPushAttrib(GLbitfield mask) {
    // Only logged: no attributes are saved, so glPopAttrib leaves the recorder's state as it
    // stands.
    if (record("glPushAttrib", {double(mask)})) return;
}
void APIENTRY glPopAttrib() {
    if (record("glPopAttrib", {})) return;
}
void APIENTRY glRasterPos3f(GLfloat x, GLfloat y, GLfloat z) {
    if (record("glRasterPos3f", {x, y, z})) return;
}
void APIENTRY glBitmap(GLsizei w, GLsizei h, GLfloat xo, GLfloat yo, GLfloat xm, GLfloat ym,
                       const GLubyte*) {
    // The bitmap's bits are not logged, only its size, origin and advance.
    if (record("glBitmap", {double(w), double(h), xo, yo, xm, ym})) return;
}
void APIENTRY glListBase(GLuint base) {
    if (record("glListBase", {double(base)})) return;
}
// The characters as arguments, so a test reads back the text drawn.
void APIENTRY glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
    std::vector<double> codes;
    // Drawing "Hi" logs 72 and 105. For other types the entry has no arguments.
    if (type == GL_UNSIGNED_BYTE)
        for (GLsizei i = 0; i < n; ++i) codes.push_back(static_cast<const GLubyte*>(lists)[i]);
    // Logged by hand because record() takes a fixed list of arguments; the context check and the
    // fault switch follow in the same order.
    state().calls.push_back(glrec::Call{"glCallLists", codes});
    if (contextCurrent()) faulted("glCallLists");
}
void APIENTRY glShadeModel(GLenum mode) {
    if (record("glShadeModel", {double(mode)})) return;
}
void APIENTRY glFrontFace(GLenum mode) {
    if (record("glFrontFace", {double(mode)})) return;
}
void APIENTRY glBlendFunc(GLenum s, GLenum d) {
    if (record("glBlendFunc", {double(s), double(d)})) return;
    state().blendSource = s;
    state().blendDestination = d;
}
void APIENTRY glEnable(GLenum cap) {
    if (record("glEnable", {double(cap)})) return;
    // A set, so enabling twice and disabling once leaves the capability off, as in GL.
    state().enabledCaps.insert(cap);
}
void APIENTRY glDisable(GLenum cap) {
    if (record("glDisable", {double(cap)})) return;
    state().enabledCaps.erase(cap);
}
GLboolean APIENTRY glIsEnabled(GLenum cap) {
    // Having no effect, the query answers GL_FALSE even for a capability that is on.
    if (record("glIsEnabled", {double(cap)})) return GL_FALSE;
    return glrec::enabled(cap) ? GL_TRUE : GL_FALSE;
}
void APIENTRY glFogi(GLenum name, GLint value) {
    if (record("glFogi", {double(name), double(value)})) return;
    // Kept as a float in the same map as glFogf's values, so glGetFloatv reads back either.
    state().fog[name] = static_cast<GLfloat>(value);
}
void APIENTRY glFogf(GLenum name, GLfloat value) {
    if (record("glFogf", {double(name), value})) return;
    state().fog[name] = value;
}
void APIENTRY glHint(GLenum target, GLenum mode) {
    if (record("glHint", {double(target), double(mode)})) return;
}
void APIENTRY glFinish() {
    if (record("glFinish", {})) return;
}
void APIENTRY glFlush() {
    if (record("glFlush", {})) return;
}

// Client arrays: pointers are kept, not printed; a draw reads them.
void APIENTRY glEnableClientState(GLenum array) {
    if (record("glEnableClientState", {double(array)})) return;
    // Other arrays, such as normals, are logged and otherwise ignored.
    if (array == GL_VERTEX_ARRAY) state().vertexArray.enabled = true;
    if (array == GL_COLOR_ARRAY) state().colourArray.enabled = true;
    if (array == GL_TEXTURE_COORD_ARRAY) state().texCoordArray.enabled = true;
}
void APIENTRY glDisableClientState(GLenum array) {
    if (record("glDisableClientState", {double(array)})) return;
    if (array == GL_VERTEX_ARRAY) state().vertexArray.enabled = false;
    if (array == GL_COLOR_ARRAY) state().colourArray.enabled = false;
    if (array == GL_TEXTURE_COORD_ARRAY) state().texCoordArray.enabled = false;
}
void APIENTRY glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    if (record("glVertexPointer", {double(size), double(type), double(stride)})) return;
    // The enabled flag is carried over, since setting a pointer does not switch an array on or
    // off.
    state().vertexArray = ClientArray{state().vertexArray.enabled, size, type, stride, pointer};
}
void APIENTRY glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    if (record("glColorPointer", {double(size), double(type), double(stride)})) return;
    state().colourArray = ClientArray{state().colourArray.enabled, size, type, stride, pointer};
}
void APIENTRY glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    if (record("glTexCoordPointer", {double(size), double(type), double(stride)})) return;
    state().texCoordArray = ClientArray{state().texCoordArray.enabled, size, type, stride, pointer};
}
void APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    // Noted before record(), which returns true without a context and would end the function
    // first.
    if (!contextCurrent()) state().driverFaults.push_back("glDrawArrays with no current context");
    if (record("glDrawArrays", {double(mode), double(first), double(count)})) return;
    State& st = state();
    // A driver reads an enabled array wherever its pointer says: at 0, it crashes.
    const struct {
        const ClientArray& array;
        const char* name;
    } arrays[] = {{st.vertexArray, "vertex"},
                  {st.colourArray, "colour"},
                  {st.texCoordArray, "texture-coordinate"}};
    // The loop goes through all three arrays before the draw is given up, so each one at address 0
    // gets its own entry.
    bool readsZero = false;
    for (const auto& a : arrays) {
        // A count of 0 or less reads no element, so a null pointer does no harm then.
        if (!a.array.enabled || a.array.pointer != nullptr || count <= 0) continue;
        st.driverFaults.push_back(std::string("glDrawArrays reads the ") + a.name +
                                  " array at address 0");
        readsZero = true;
    }
    if (readsZero) return;
    glrec::Draw draw{
        mode, {}, st.boundTexture, glrec::enabled(GL_TEXTURE_2D), {}, st.calls.size() - 1};
    // Copied by value at the moment of drawing. It also notes whether all three arrays were on and
    // whether the bound texture had an image, so tests can spot a draw that lacked either.
    draw.state = glrec::DrawState{
        glrec::enabled(GL_BLEND),
        st.blendSource,
        st.blendDestination,
        glrec::enabled(GL_FOG),
        {st.viewport[0], st.viewport[1], st.viewport[2], st.viewport[3]},
        glrec::top(GL_MODELVIEW),
        glrec::top(GL_PROJECTION),
        st.vertexArray.enabled && st.texCoordArray.enabled && st.colourArray.enabled,
        glrec::image(st.boundTexture) != nullptr,
        glrec::enabled(GL_SCISSOR_TEST),
        {st.scissorBox[0], st.scissorBox[1], st.scissorBox[2], st.scissorBox[3]}};
    // A negative count turned straight into size_t would ask for an enormous block. Such a draw is
    // still recorded, with no vertices.
    draw.vertices.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (GLint i = first; i < first + count; ++i) {
        // GL's defaults for what the arrays leave out: z 0, w 1 and opaque white. A colour set by
        // glColor is not taken into account.
        glrec::DrawnVertex v = {{0, 0, 0, 1}, {0, 0}, {1, 1, 1, 1}};
        // Read now rather than when a test asks, so the caller may reuse its arrays after the
        // draw.
        readArray(state().vertexArray, i, v.position, 4);
        readArray(state().texCoordArray, i, v.texCoord, 2);
        readArray(state().colourArray, i, v.colour, 4);
        draw.vertices.push_back(v);
    }
    state().draws.push_back(draw);
}

// Textures: names count up from 1; images are kept per name.
void APIENTRY glGenTextures(GLsizei n, GLuint* names) {
    if (record("glGenTextures", {double(n)})) return;
    // Names are not handed out again after deletion, so an old name cannot pass for a newer
    // texture until reset() starts the count over.
    for (GLsizei i = 0; i < n; ++i) names[i] = state().nextTexture++;
}
void APIENTRY glDeleteTextures(GLsizei n, const GLuint* names) {
    if (record("glDeleteTextures", {double(n)})) return;
    // Names without an image are passed over, and texturesWithImage() falls only for those that
    // had one.
    for (GLsizei i = 0; i < n; ++i) state().images.erase(names[i]);
}
void APIENTRY glBindTexture(GLenum target, GLuint texture) {
    if (record("glBindTexture", {double(target), double(texture)})) return;
    // One binding serves for every target; the target appears only in the log.
    state().boundTexture = texture;
}
void APIENTRY glTexParameteri(GLenum target, GLenum name, GLint value) {
    if (record("glTexParameteri", {double(target), double(name), double(value)})) return;
}
void APIENTRY glTexEnvi(GLenum target, GLenum name, GLint value) {
    if (record("glTexEnvi", {double(target), double(name), double(value)})) return;
}
void APIENTRY glPixelStorei(GLenum name, GLint value) {
    if (record("glPixelStorei", {double(name), double(value)})) return;
}
// Byte images of one byte per texel only (GL_ALPHA, GL_LUMINANCE), rows
// packed; an image with no pixels (to be filled by copies) keeps no bytes.
void APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                           GLsizei height, GLint border, GLenum format, GLenum type,
                           const GLvoid* pixels) {
    if (record("glTexImage2D",
               {double(target), double(level), double(internalFormat), double(width),
                double(height), double(border), double(format), double(type)}))
        return;
    // The limit itself is allowed: with 1024, a side of 1025 leaves the error and the texture
    // keeps its earlier image.
    if (width < 0 || height < 0 || width > state().maxTextureSize ||
        height > state().maxTextureSize)
        return setError(GL_INVALID_VALUE);
    glrec::Image out{internalFormat, width, height, format, {}};
    if (pixels != nullptr && type == GL_UNSIGNED_BYTE) {
        const unsigned char* bytes = static_cast<const unsigned char*>(pixels);
        // Width times height bytes are read from the caller, 2048 for 64 by 32. The cast makes the
        // product a size_t, where int could overflow.
        out.bytes.assign(bytes, bytes + static_cast<std::size_t>(width) * height);
    }
    state().images[state().boundTexture] = out;
}

// A copy from the frame into the bound texture's image: kept, with where it
// went and what was drawn before it; it must fall inside the image.
void APIENTRY glCopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x,
                                  GLint y, GLsizei width, GLsizei height) {
    if (record("glCopyTexSubImage2D",
               {double(target), double(level), double(xOffset), double(yOffset), double(x),
                double(y), double(width), double(height)}))
        return;
    const glrec::Image* into = glrec::image(state().boundTexture);
    // The null test comes first, as the later ones read the image. In an image 64 wide, offset 10
    // takes a width of 54 but not 55.
    if (into == nullptr || xOffset < 0 || yOffset < 0 || width < 0 || height < 0 ||
        xOffset + width > into->width || yOffset + height > into->height)
        return setError(GL_INVALID_VALUE);
    // Only the rectangle is recorded; no pixels move, so the image's bytes stay as the upload left
    // them.
    state().copies.push_back(glrec::Copy{state().boundTexture,
                                         level,
                                         {xOffset, yOffset},
                                         {x, y},
                                         {width, height},
                                         state().calls.size() - 1});
}

}  // extern "C"
