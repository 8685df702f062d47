#include "web/gl_subset.h"

#include <GL/gl.h>

#include <cstddef>
#include <map>

#include "web/matrix_stack.h"
#include "web/webgl_device.h"

extern "C" {
void emscripten_glBlendFunc(GLenum sfactor, GLenum dfactor);
void emscripten_glClear(GLbitfield mask);
void emscripten_glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void emscripten_glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void emscripten_glEnable(GLenum cap);
void emscripten_glDisable(GLenum cap);
void emscripten_glFinish();
void emscripten_glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void emscripten_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void emscripten_glGenTextures(GLsizei n, GLuint* textures);
void emscripten_glDeleteTextures(GLsizei n, const GLuint* textures);
void emscripten_glBindTexture(GLenum target, GLuint texture);
void emscripten_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                             GLsizei height, GLint border, GLenum format, GLenum type,
                             const void* pixels);
void emscripten_glTexParameteri(GLenum target, GLenum pname, GLint param);
}

namespace {

// WebGL's, which GL/gl.h of GL 1.1 does not name.
constexpr GLenum clampToEdge = 0x812F;

// One vertex array as glVertexPointer and its kind give it.
struct ClientArray {
    bool enabled = false;
    int size = 4;
    // Bytes from one vertex to the next (never 0: tight packing worked out).
    int stride = 0;
    const void* pointer = nullptr;
};

// The state a draw reads, kept here, and what WebGL holds, kept to set again
// on a context that came back. The rest of the scene's fixed state (shading,
// front face, hints, the fog's law, point smoothing, the clear depth, the
// texture environment, the current colour) is taken and checked as GL would,
// and kept nowhere: no draw reads it.
struct State {
    GLenum error = GL_NO_ERROR;
    GLenum matrixMode = GL_MODELVIEW;
    MatrixStack modelview;
    MatrixStack projection;
    GLint viewport[4] = {0, 0, 0, 0};
    GLint scissorBox[4] = {0, 0, 0, 0};
    float clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
    bool blend = false;
    bool scissor = false;
    // A draw needs fog off (the sprites fog on the CPU) and texturing on.
    bool fog = false;
    bool texture2d = false;
    ClientArray vertex;
    ClientArray texCoord;
    ClientArray colourArray;
    // Our name, not WebGL's: go through deviceTexture to reach the texture behind it.
    GLuint boundTexture = 0;
    // Our texture names and the context's texture behind each (0: none yet).
    std::map<GLuint, GLuint> textures;
    // The last name handed out. Names count up from 1, since 0 stands for no texture, and a delete
    // does not turn the count back.
    GLuint lastName = 0;
};
State state;

// GL keeps the first error until it is read.
void fail(GLenum error) {
    // A later error is dropped while one waits: after GL_INVALID_ENUM, then GL_INVALID_VALUE,
    // glGetError answers GL_INVALID_ENUM, then GL_NO_ERROR.
    if (state.error == GL_NO_ERROR) state.error = error;
}

MatrixStack& currentStack() {
    return state.matrixMode == GL_PROJECTION ? state.projection : state.modelview;
}

// The WebGL texture behind a name, made when the name is first bound (and
// again after a lost context).
GLuint deviceTexture(GLuint name) {
    if (name == 0) return 0;
    // The lookup adds a name that glGenTextures never gave out, which GL 1.1 allows in a bind. The
    // reference points into the map, so the new texture is stored there directly.
    GLuint& texture = state.textures[name];
    if (texture == 0) emscripten_glGenTextures(1, &texture);
    return texture;
}

// The device reads floats, which is what the sprites give.
void setPointer(ClientArray& target, GLint size, GLenum type, GLsizei stride, const void* pointer) {
    if (type != GL_FLOAT) return fail(GL_INVALID_ENUM);
    if (size < 1 || size > 4 || stride < 0) return fail(GL_INVALID_VALUE);
    target.size = size;
    target.stride = stride != 0 ? stride : size * 4;
    target.pointer = pointer;
}

bool* clientArrayFlag(GLenum array) {
    switch (array) {
        case GL_VERTEX_ARRAY:
            return &state.vertex.enabled;
        case GL_TEXTURE_COORD_ARRAY:
            return &state.texCoord.enabled;
        case GL_COLOR_ARRAY:
            return &state.colourArray.enabled;
        default:
            return nullptr;
    }
}

// The capabilities we know: those WebGL holds too (set through it), those
// only we hold, and point smoothing, which no quad reads (`ignored`).
bool* capabilityFlag(GLenum cap, bool& forwarded) {
    static bool ignored = false;
    forwarded = false;
    switch (cap) {
        case GL_BLEND:
            forwarded = true;
            return &state.blend;
        case GL_SCISSOR_TEST:
            forwarded = true;
            return &state.scissor;
        case GL_FOG:
            return &state.fog;
        case GL_TEXTURE_2D:
            return &state.texture2d;
        case GL_POINT_SMOOTH:
            return &ignored;
        default:
            return nullptr;
    }
}

// Shared by glEnable and glDisable: finds the flag, writes it, and calls WebGL only for blending
// and the scissor test. GL_FOG or GL_TEXTURE_2D would be an error there, so those stay in State.
void setCapability(GLenum cap, bool on) {
    bool forwarded = false;
    bool* flag = capabilityFlag(cap, forwarded);
    // Depth test, lighting, culling and the rest stay off: the scene never uses them.
    if (flag == nullptr) {
        // Turning off what is off already is no error, but turning it on would promise something
        // that is not drawn.
        if (!on) return;
        return fail(GL_INVALID_ENUM);
    }
    *flag = on;
    if (!forwarded) return;
    if (on)
        emscripten_glEnable(cap);
    else
        emscripten_glDisable(cap);
}

// The draw of `count` vertices from `first` as the sprites submit it: the
// three arrays on and interleaved (each attribute within one vertex's bytes),
// texturing on, fog off. False for any other.
bool quadsOf(GLint first, GLsizei count, DeviceQuads& quads) {
    const ClientArray* arrays[] = {&state.vertex, &state.texCoord, &state.colourArray};
    const auto* start = static_cast<const unsigned char*>(state.vertex.pointer);
    for (const ClientArray* a : arrays) {
        if (!a->enabled || a->stride != state.vertex.stride) return false;
        const auto* pointer = static_cast<const unsigned char*>(a->pointer);
        if (pointer < start) start = pointer;
    }
    DeviceAttribute* attributes[] = {&quads.position, &quads.texCoord, &quads.colour};
    for (int i = 0; i < 3; ++i) {
        const int offset =
            static_cast<int>(static_cast<const unsigned char*>(arrays[i]->pointer) - start);
        if (offset + arrays[i]->size * 4 > state.vertex.stride) return false;
        *attributes[i] = DeviceAttribute{arrays[i]->size, offset};
    }
    if (!state.texture2d || state.boundTexture == 0 || state.fog) return false;
    quads.vertices = start + static_cast<std::ptrdiff_t>(first) * state.vertex.stride;
    quads.stride = state.vertex.stride;
    quads.count = count;
    quads.modelview = state.modelview.top();
    quads.projection = state.projection.top();
    quads.texture = deviceTexture(state.boundTexture);
    return true;
}

// The WebGL state of ours, set on a fresh or restored context.
void sendDeviceState() {
    if (state.blend) emscripten_glEnable(GL_BLEND);
    if (state.scissor) emscripten_glEnable(GL_SCISSOR_TEST);
    emscripten_glBlendFunc(state.blendSource, state.blendDestination);
    const float* c = state.clearColour;
    emscripten_glClearColor(c[0], c[1], c[2], c[3]);
    const GLboolean* m = state.colourMask;
    emscripten_glColorMask(m[0], m[1], m[2], m[3]);
    const GLint* v = state.viewport;
    if (v[2] > 0 && v[3] > 0) emscripten_glViewport(v[0], v[1], v[2], v[3]);
    const GLint* s = state.scissorBox;
    if (s[2] > 0 && s[3] > 0) emscripten_glScissor(s[0], s[1], s[2], s[3]);
}

}  // namespace

bool glSubsetOpen() {
    if (!deviceOpen()) return false;
    sendDeviceState();
    return true;
}

// Keeps each name and sets its texture to 0, so that the next deviceTexture call makes a new one.
// Without this, old numbers would be bound or deleted on the restored context. Images and
// parameters are not kept here.
void glSubsetContextLost() {
    deviceForget();
    for (auto& [name, texture] : state.textures) texture = 0;
}

// Needs the restored context to be current. State outlives the loss, so opening again is enough to
// bring back blending, scissor, colours and viewport.
bool glSubsetContextRestored() {
    return glSubsetOpen();
}

extern "C" {

// Reads and clears, as GL does. WebGL's own errors are not asked for: only what fail recorded is
// answered.
GLenum glGetError() {
    const GLenum error = state.error;
    state.error = GL_NO_ERROR;
    return error;
}

// Checks the arguments and does nothing more: a valid hint changes neither WebGL nor State.
void glHint(GLenum target, GLenum mode) {
    switch (target) {
        case GL_PERSPECTIVE_CORRECTION_HINT:
        case GL_POINT_SMOOTH_HINT:
        case GL_LINE_SMOOTH_HINT:
        case GL_POLYGON_SMOOTH_HINT:
        case GL_FOG_HINT:
            break;
        default:
            return fail(GL_INVALID_ENUM);
    }
    if (mode != GL_FASTEST && mode != GL_NICEST && mode != GL_DONT_CARE) fail(GL_INVALID_ENUM);
}

void glEnable(GLenum cap) {
    setCapability(cap, true);
}

void glDisable(GLenum cap) {
    setCapability(cap, false);
}

void glEnableClientState(GLenum array) {
    if (bool* flag = clientArrayFlag(array))
        *flag = true;
    else
        fail(GL_INVALID_ENUM);
}

void glDisableClientState(GLenum array) {
    if (bool* flag = clientArrayFlag(array))
        *flag = false;
    else
        fail(GL_INVALID_ENUM);
}

void glShadeModel(GLenum mode) {
    // A sprite's vertices share its colour: flat and smooth draw the same.
    if (mode != GL_SMOOTH && mode != GL_FLAT) fail(GL_INVALID_ENUM);
}

void glFrontFace(GLenum mode) {
    // Culling stays off: no draw reads the winding.
    if (mode != GL_CW && mode != GL_CCW) fail(GL_INVALID_ENUM);
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
    state.blendSource = sfactor;
    state.blendDestination = dfactor;
    emscripten_glBlendFunc(sfactor, dfactor);
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    const float c[4] = {red, green, blue, alpha};
    // The kept copy is clamped to the range 0 to 1: 1.5 becomes 1 and -0.2 becomes 0.
    for (int i = 0; i < 4; ++i) state.clearColour[i] = c[i] < 0 ? 0 : c[i] > 1 ? 1 : c[i];
    emscripten_glClearColor(red, green, blue, alpha);
}

// The page's context has no depth buffer: nothing tests depth.
void glClearDepth(GLclampd) {}

void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
    const GLboolean m[4] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i) state.colourMask[i] = m[i];
    emscripten_glColorMask(red, green, blue, alpha);
}

void glClear(GLbitfield mask) {
    // GL 1.1 also has an accumulation bit, which WebGL would answer with an error and then clear
    // nothing, so just colour and depth pass. The stencil bit is dropped as well.
    emscripten_glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void glFinish() {
    emscripten_glFinish();
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (width < 0 || height < 0) return fail(GL_INVALID_VALUE);
    const GLint v[4] = {x, y, width, height};
    for (int i = 0; i < 4; ++i) state.viewport[i] = v[i];
    emscripten_glViewport(x, y, width, height);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (width < 0 || height < 0) return fail(GL_INVALID_VALUE);
    const GLint s[4] = {x, y, width, height};
    for (int i = 0; i < 4; ++i) state.scissorBox[i] = s[i];
    emscripten_glScissor(x, y, width, height);
}

// The sprites fog on the CPU and draw with GL's fog off: its law is taken
// and kept nowhere.
void glFogi(GLenum pname, GLint param) {
    if (pname != GL_FOG_MODE) return glFogf(pname, static_cast<GLfloat>(param));
    if (param != GL_LINEAR && param != GL_EXP && param != GL_EXP2) fail(GL_INVALID_ENUM);
}

void glFogf(GLenum pname, GLfloat param) {
    switch (pname) {
        case GL_FOG_MODE:
            return glFogi(pname, static_cast<GLint>(param));
        case GL_FOG_DENSITY:
            if (param < 0.0f) fail(GL_INVALID_VALUE);
            return;
        case GL_FOG_START:
        case GL_FOG_END:
            return;
        default:
            return fail(GL_INVALID_ENUM);
    }
}

void glMatrixMode(GLenum mode) {
    // GL_TEXTURE is refused too: there is no texture matrix stack here, and currentStack relies on
    // just these two modes.
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION) return fail(GL_INVALID_ENUM);
    state.matrixMode = mode;
}

void glPushMatrix() {
    if (!currentStack().push()) fail(GL_STACK_OVERFLOW);
}

void glPopMatrix() {
    if (!currentStack().pop()) fail(GL_STACK_UNDERFLOW);
}

void glLoadIdentity() {
    currentStack().loadIdentity();
}

void glLoadMatrixf(const GLfloat* m) {
    currentStack().load(m);
}

void glMultMatrixf(const GLfloat* m) {
    currentStack().multiply(m);
}

void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
               GLdouble zFar) {
    // Equal planes would make the projection divide by zero, and GL demands near and far above 0.
    // A refused call leaves the stack alone.
    if (zNear <= 0.0 || zFar <= 0.0 || left == right || bottom == top || zNear == zFar)
        return fail(GL_INVALID_VALUE);
    currentStack().frustum(left, right, bottom, top, zNear, zFar);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    currentStack().translate(x, y, z);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    currentStack().rotate(angle, x, y, z);
}

// Answers the two stack depths alone. Any other name records an error and leaves params unwritten,
// so the caller must not rely on it then.
void glGetIntegerv(GLenum pname, GLint* params) {
    switch (pname) {
        case GL_MODELVIEW_STACK_DEPTH:
            *params = state.modelview.size();
            return;
        case GL_PROJECTION_STACK_DEPTH:
            *params = state.projection.size();
            return;
        default:
            return fail(GL_INVALID_ENUM);
    }
}

// A draw takes its colours from the colour array: the current colour is
// read by none.
void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}

void glColor3f(GLfloat, GLfloat, GLfloat) {}

// Hands out names without touching WebGL; the texture behind one is made when it is first needed.
// On a fresh State, n = 2 gives 1 and 2.
void glGenTextures(GLsizei n, GLuint* textures) {
    if (n < 0) return fail(GL_INVALID_VALUE);
    for (GLsizei i = 0; i < n; ++i) {
        textures[i] = ++state.lastName;
        state.textures[textures[i]] = 0;
    }
}

void glDeleteTextures(GLsizei n, const GLuint* textures) {
    if (n < 0) return fail(GL_INVALID_VALUE);
    for (GLsizei i = 0; i < n; ++i) {
        const auto it = state.textures.find(textures[i]);
        if (it == state.textures.end()) continue;
        // A texture of a lost context is gone with it.
        if (it->second != 0) emscripten_glDeleteTextures(1, &it->second);
        // As in GL, deleting the bound texture binds 0. This reads the name through the iterator,
        // so it must come before the erase.
        if (state.boundTexture == it->first) state.boundTexture = 0;
        state.textures.erase(it);
    }
}

void glBindTexture(GLenum target, GLuint texture) {
    if (target != GL_TEXTURE_2D) return fail(GL_INVALID_ENUM);
    state.boundTexture = texture;
    emscripten_glBindTexture(GL_TEXTURE_2D, deviceTexture(texture));
}

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE) return fail(GL_INVALID_ENUM);
    if (width < 0 || height < 0 || border != 0) return fail(GL_INVALID_VALUE);
    // A draw since may have left another texture bound on WebGL's side.
    emscripten_glBindTexture(GL_TEXTURE_2D, deviceTexture(state.boundTexture));
    const bool alphaOnly = internalformat == GL_ALPHA || internalformat == GL_ALPHA8;
    // 4 is the old way to ask for RGBA, as a count of components.
    const bool rgba =
        internalformat == GL_RGBA || internalformat == GL_RGBA8 || internalformat == 4;
    if (alphaOnly && format == GL_ALPHA) {
        // GL_MODULATE takes an alpha texel's colour as the fragment's own: white beside it.
        const auto* alpha = static_cast<const unsigned char*>(pixels);
        const int texels = width * height;
        // Two bytes a texel, luminance then alpha: alphas 0 and 128 become 255, 0, 255, 128.
        // Without pixels, which GL allows for just reserving the image, alpha is 0 throughout.
        auto* pairs = new unsigned char[static_cast<unsigned>(texels) * 2];
        for (int i = 0; i < texels; ++i) {
            pairs[2 * i] = 255;
            pairs[2 * i + 1] = alpha != nullptr ? alpha[i] : 0;
        }
        emscripten_glTexImage2D(GL_TEXTURE_2D, level, GL_LUMINANCE_ALPHA, width, height, 0,
                                GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, pairs);
        // WebGL has copied the pixels by the time the call returns, so the buffer can go.
        delete[] pairs;
        return;
    }
    if (rgba && format == GL_RGBA) {
        emscripten_glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA,
                                GL_UNSIGNED_BYTE, pixels);
        return;
    }
    fail(GL_INVALID_ENUM);
}

void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    if (target != GL_TEXTURE_2D) return fail(GL_INVALID_ENUM);
    if ((pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) && param == GL_CLAMP)
        param = clampToEdge;
    // The same rebind as in glTexImage2D: else the parameter could land on the texture of the last
    // draw. It is not kept in State, so it must be set again after a lost context.
    emscripten_glBindTexture(GL_TEXTURE_2D, deviceTexture(state.boundTexture));
    emscripten_glTexParameteri(GL_TEXTURE_2D, pname, param);
}

void glTexEnvi(GLenum target, GLenum pname, GLint param) {
    // GL_MODULATE is the one drawn.
    if (target != GL_TEXTURE_ENV || pname != GL_TEXTURE_ENV_MODE || param != GL_MODULATE)
        fail(GL_INVALID_ENUM);
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    if (size < 2) return fail(GL_INVALID_VALUE);
    setPointer(state.vertex, size, type, stride, pointer);
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    setPointer(state.texCoord, size, type, stride, pointer);
}

void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    if (size < 3) return fail(GL_INVALID_VALUE);
    setPointer(state.colourArray, size, type, stride, pointer);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    // Points, lines and triangles are not drawn: the sprites are quads.
    if (mode != GL_QUADS) return fail(GL_INVALID_ENUM);
    if (first < 0 || count < 0) return fail(GL_INVALID_VALUE);
    DeviceQuads quads;
    if (!quadsOf(first, count, quads)) return fail(GL_INVALID_OPERATION);
    deviceDrawQuads(quads);
}

}  // extern "C"
