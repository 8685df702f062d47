#include "web/webgl_device.h"

#include <GLES2/gl2.h>

#include <vector>

// Emscripten's names for WebGL's own entry points, for a program that defines
// GL's names itself (web/gl_subset.cpp).
extern "C" {
GLuint emscripten_glCreateShader(GLenum type);
void emscripten_glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string,
                               const GLint* length);
void emscripten_glCompileShader(GLuint shader);
GLuint emscripten_glCreateProgram();
void emscripten_glAttachShader(GLuint program, GLuint shader);
void emscripten_glBindAttribLocation(GLuint program, GLuint index, const GLchar* name);
void emscripten_glLinkProgram(GLuint program);
void emscripten_glGetProgramiv(GLuint program, GLenum pname, GLint* params);
void emscripten_glDeleteShader(GLuint shader);
GLint emscripten_glGetUniformLocation(GLuint program, const GLchar* name);
void emscripten_glUseProgram(GLuint program);
void emscripten_glGenBuffers(GLsizei n, GLuint* buffers);
void emscripten_glBindBuffer(GLenum target, GLuint buffer);
void emscripten_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void emscripten_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                      GLsizei stride, const void* pointer);
void emscripten_glEnableVertexAttribArray(GLuint index);
void emscripten_glDisableVertexAttribArray(GLuint index);
void emscripten_glVertexAttrib4f(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
void emscripten_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                   const GLfloat* value);
void emscripten_glUniform1i(GLint location, GLint v0);
void emscripten_glUniform2f(GLint location, GLfloat v0, GLfloat v1);
void emscripten_glActiveTexture(GLenum texture);
void emscripten_glBindTexture(GLenum target, GLuint texture);
void emscripten_glGenTextures(GLsizei n, GLuint* textures);
void emscripten_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                             GLsizei height, GLint border, GLenum format, GLenum type,
                             const void* pixels);
void emscripten_glTexParameteri(GLenum target, GLenum pname, GLint param);
void emscripten_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void emscripten_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
}

namespace {

// GL 1.1's, which GLES2/gl2.h does not name.
constexpr GLenum quads = 0x0007;

// Attribute slots, bound before the link.
constexpr GLuint positionSlot = 0;
constexpr GLuint texCoordSlot = 1;
constexpr GLuint colourSlot = 2;

// GL's fixed pipeline for what the scene asks of it. Fog: GL's linear law by
// the eye distance along -z, towards black; alpha is not fogged.
// An untextured draw modulates by a white texel of its own texture, so it
// needs no second program and never samples an empty unit.
const char* const vertexSource = R"(
attribute vec4 position;
attribute vec2 texCoord;
attribute vec4 colour;
uniform mat4 modelview;
uniform mat4 projection;
uniform vec2 fog;
varying vec4 vColour;
varying vec2 vTexCoord;
varying float vFog;
void main() {
    vec4 eye = modelview * position;
    gl_Position = projection * eye;
    vColour = colour;
    vTexCoord = texCoord;
    vFog = fog.y > 0.0 ? clamp((fog.x + eye.z) * fog.y, 0.0, 1.0) : 1.0;
}
)";
const char* const fragmentSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D atlas;
varying vec4 vColour;
varying vec2 vTexCoord;
varying float vFog;
void main() {
    vec4 c = vColour * texture2D(atlas, vTexCoord);
    gl_FragColor = vec4(c.rgb * vFog, c.a);
}
)";

// Quads are drawn as two triangles each, from one index buffer that numbers
// this many quads; a longer array is drawn in runs of it.
constexpr int quadsPerRun = 16384;

struct Device {
    GLuint program = 0;
    GLint modelview = -1;
    GLint projection = -1;
    GLint fog = -1;
    GLuint white = 0;
    GLuint vertices = 0;
    // Arrays that lie apart, packed for one upload.
    std::vector<unsigned char> packed;
    GLuint quadIndices = 0;
};
Device device;

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

// The bytes of `count` vertices of one array from vertex `first`.
struct Span {
    const unsigned char* start;
    const unsigned char* end;
};

Span spanOf(const DeviceArray& array, int first, int count) {
    const int elementBytes = array.size * (array.type == GL_FLOAT ? 4 : 1);
    const auto* start = static_cast<const unsigned char*>(array.pointer) + first * array.stride;
    return {start, start + (count - 1) * array.stride + elementBytes};
}

void useArray(GLuint slot, const DeviceArray& array, GLintptr offset) {
    emscripten_glEnableVertexAttribArray(slot);
    emscripten_glVertexAttribPointer(slot, array.size, array.type,
                                     array.type == GL_FLOAT ? GL_FALSE : GL_TRUE, array.stride,
                                     reinterpret_cast<const void*>(offset));
}

}  // namespace

bool deviceOpen() {
    Device d;
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    d.program = emscripten_glCreateProgram();
    emscripten_glAttachShader(d.program, vertex);
    emscripten_glAttachShader(d.program, fragment);
    emscripten_glBindAttribLocation(d.program, positionSlot, "position");
    emscripten_glBindAttribLocation(d.program, texCoordSlot, "texCoord");
    emscripten_glBindAttribLocation(d.program, colourSlot, "colour");
    emscripten_glLinkProgram(d.program);
    emscripten_glDeleteShader(vertex);
    emscripten_glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    emscripten_glGetProgramiv(d.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) return false;
    emscripten_glUseProgram(d.program);
    d.modelview = emscripten_glGetUniformLocation(d.program, "modelview");
    d.projection = emscripten_glGetUniformLocation(d.program, "projection");
    d.fog = emscripten_glGetUniformLocation(d.program, "fog");
    emscripten_glUniform1i(emscripten_glGetUniformLocation(d.program, "atlas"), 0);

    std::vector<GLushort> indices;
    indices.reserve(quadsPerRun * 6);
    for (int q = 0; q < quadsPerRun; ++q) {
        const auto v = static_cast<GLushort>(q * 4);
        for (const GLushort corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<GLushort>(v + corner));
    }
    emscripten_glGenBuffers(1, &d.quadIndices);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.quadIndices);
    emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                            static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                            indices.data(), GL_STATIC_DRAW);
    emscripten_glGenBuffers(1, &d.vertices);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, d.vertices);
    emscripten_glActiveTexture(GL_TEXTURE0);
    const unsigned char white[4] = {255, 255, 255, 255};
    emscripten_glGenTextures(1, &d.white);
    emscripten_glBindTexture(GL_TEXTURE_2D, d.white);
    emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    device = d;
    return true;
}

void deviceForget() {
    device = Device();
}

void deviceDraw(const DeviceDraw& draw) {
    if (device.program == 0 || draw.count <= 0 || !draw.position.enabled) return;

    // The enabled arrays' bytes go up in one piece: as they lie when they lie
    // together (an interleaved array), else packed one after the other. Each
    // draw gives the buffer new storage whole (glBufferData), which the
    // browser's GL fills from the CPU; an update of storage a draw may still
    // read would be a copy on the GPU's queue, and those run out when frames
    // come faster than the page is shown.
    const DeviceArray* arrays[3] = {&draw.position, &draw.texCoord, &draw.colour};
    Span spans[3] = {};
    const unsigned char* low = nullptr;
    const unsigned char* high = nullptr;
    GLsizeiptr apart = 0;
    for (int i = 0; i < 3; ++i) {
        if (!arrays[i]->enabled) continue;
        spans[i] = spanOf(*arrays[i], draw.first, draw.count);
        if (low == nullptr || spans[i].start < low) low = spans[i].start;
        if (high == nullptr || spans[i].end > high) high = spans[i].end;
        apart += spans[i].end - spans[i].start;
    }
    GLintptr offsets[3] = {};
    if (high - low <= apart) {
        for (int i = 0; i < 3; ++i)
            if (arrays[i]->enabled) offsets[i] = spans[i].start - low;
        emscripten_glBufferData(GL_ARRAY_BUFFER, high - low, low, GL_STREAM_DRAW);
    } else {
        device.packed.clear();
        for (int i = 0; i < 3; ++i) {
            if (!arrays[i]->enabled) continue;
            offsets[i] = static_cast<GLintptr>(device.packed.size());
            device.packed.insert(device.packed.end(), spans[i].start, spans[i].end);
        }
        emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(device.packed.size()),
                                device.packed.data(), GL_STREAM_DRAW);
    }

    useArray(positionSlot, draw.position, offsets[0]);
    if (draw.texCoord.enabled) {
        useArray(texCoordSlot, draw.texCoord, offsets[1]);
    } else {
        emscripten_glDisableVertexAttribArray(texCoordSlot);
        emscripten_glVertexAttrib4f(texCoordSlot, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (draw.colour.enabled) {
        useArray(colourSlot, draw.colour, offsets[2]);
    } else {
        emscripten_glDisableVertexAttribArray(colourSlot);
        const float* c = draw.currentColour;
        emscripten_glVertexAttrib4f(colourSlot, c[0], c[1], c[2], c[3]);
    }
    emscripten_glUniformMatrix4fv(device.modelview, 1, GL_FALSE, draw.modelview);
    emscripten_glUniformMatrix4fv(device.projection, 1, GL_FALSE, draw.projection);
    if (draw.fogged) {
        const float span = draw.fogEnd - draw.fogStart;
        emscripten_glUniform2f(device.fog, draw.fogEnd, span != 0.0f ? 1.0f / span : 0.0f);
    } else {
        emscripten_glUniform2f(device.fog, 0.0f, 0.0f);
    }
    emscripten_glBindTexture(GL_TEXTURE_2D, draw.texture != 0 ? draw.texture : device.white);

    if (draw.mode != quads) {
        emscripten_glDrawArrays(draw.mode, 0, draw.count);
        return;
    }
    // Each run's arrays start at its first quad, so the one index buffer serves them all.
    for (int done = 0; done + 4 <= draw.count; done += quadsPerRun * 4) {
        int run = (draw.count - done) / 4;
        if (run > quadsPerRun) run = quadsPerRun;
        if (done > 0) {
            useArray(positionSlot, draw.position, offsets[0] + done * draw.position.stride);
            if (draw.texCoord.enabled)
                useArray(texCoordSlot, draw.texCoord, offsets[1] + done * draw.texCoord.stride);
            if (draw.colour.enabled)
                useArray(colourSlot, draw.colour, offsets[2] + done * draw.colour.stride);
        }
        emscripten_glDrawElements(GL_TRIANGLES, run * 6, GL_UNSIGNED_SHORT, nullptr);
    }
}
