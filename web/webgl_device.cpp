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
void emscripten_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                   const GLfloat* value);
void emscripten_glUniform1i(GLint location, GLint v0);
void emscripten_glActiveTexture(GLenum texture);
void emscripten_glBindTexture(GLenum target, GLuint texture);
void emscripten_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
}

namespace {

// Attribute slots, bound before the link.
constexpr GLuint positionSlot = 0;
constexpr GLuint texCoordSlot = 1;
constexpr GLuint colourSlot = 2;

const char* const vertexSource = R"(
attribute vec4 position;
attribute vec2 texCoord;
attribute vec4 colour;
uniform mat4 modelview;
uniform mat4 projection;
varying vec4 vColour;
varying vec2 vTexCoord;
void main() {
    gl_Position = projection * (modelview * position);
    vColour = colour;
    vTexCoord = texCoord;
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
void main() {
    gl_FragColor = vColour * texture2D(atlas, vTexCoord);
}
)";

// Quads are drawn as two triangles each, from one index buffer that numbers
// this many quads; a longer array is drawn in runs of it.
constexpr int quadsPerRun = 16384;

struct Device {
    GLuint program = 0;
    GLint modelview = -1;
    GLint projection = -1;
    GLuint vertices = 0;
    GLuint quadIndices = 0;
};
Device device;

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

// The program, its attribute slots bound; 0 when it does not link.
GLuint linkProgram() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, vertex);
    emscripten_glAttachShader(program, fragment);
    emscripten_glBindAttribLocation(program, positionSlot, "position");
    emscripten_glBindAttribLocation(program, texCoordSlot, "texCoord");
    emscripten_glBindAttribLocation(program, colourSlot, "colour");
    emscripten_glLinkProgram(program);
    emscripten_glDeleteShader(vertex);
    emscripten_glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    emscripten_glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE ? program : 0;
}

// The index buffer of quadsPerRun quads, bound.
GLuint makeQuadIndices() {
    std::vector<GLushort> indices;
    indices.reserve(quadsPerRun * 6);
    for (int q = 0; q < quadsPerRun; ++q) {
        const auto v = static_cast<GLushort>(q * 4);
        for (const GLushort corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<GLushort>(v + corner));
    }
    GLuint buffer = 0;
    emscripten_glGenBuffers(1, &buffer);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                            static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                            indices.data(), GL_STATIC_DRAW);
    return buffer;
}

// The attributes read from `firstVertex` bytes into the vertex buffer.
void pointAttributes(const DeviceQuads& quads, GLintptr firstVertex) {
    const struct {
        GLuint slot;
        const DeviceAttribute& attribute;
    } attributes[] = {
        {positionSlot, quads.position}, {texCoordSlot, quads.texCoord}, {colourSlot, quads.colour}};
    for (const auto& a : attributes)
        emscripten_glVertexAttribPointer(
            a.slot, a.attribute.size, GL_FLOAT, GL_FALSE, quads.stride,
            reinterpret_cast<const void*>(firstVertex + a.attribute.offset));
}

}  // namespace

bool deviceOpen() {
    Device d;
    d.program = linkProgram();
    if (d.program == 0) return false;
    emscripten_glUseProgram(d.program);
    d.modelview = emscripten_glGetUniformLocation(d.program, "modelview");
    d.projection = emscripten_glGetUniformLocation(d.program, "projection");
    emscripten_glUniform1i(emscripten_glGetUniformLocation(d.program, "atlas"), 0);
    for (const GLuint slot : {positionSlot, texCoordSlot, colourSlot})
        emscripten_glEnableVertexAttribArray(slot);
    d.quadIndices = makeQuadIndices();
    emscripten_glGenBuffers(1, &d.vertices);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, d.vertices);
    emscripten_glActiveTexture(GL_TEXTURE0);
    device = d;
    return true;
}

void deviceForget() {
    device = Device();
}

void deviceDrawQuads(const DeviceQuads& quads) {
    const int quadCount = quads.count / 4;
    if (device.program == 0 || quadCount <= 0) return;
    int vertexEnd = 0;
    for (const DeviceAttribute* a : {&quads.position, &quads.texCoord, &quads.colour})
        if (a->offset + a->size * 4 > vertexEnd) vertexEnd = a->offset + a->size * 4;
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(quadCount * 4 - 1) * quads.stride + vertexEnd;
    // The vertices go up whole in new storage each draw (glBufferData), which
    // the browser's GL fills from the CPU; an update of storage a draw may
    // still read would be a copy on the GPU's queue, and those run out when
    // frames come faster than the page is shown.
    emscripten_glBufferData(GL_ARRAY_BUFFER, bytes, quads.vertices, GL_STREAM_DRAW);
    emscripten_glUniformMatrix4fv(device.modelview, 1, GL_FALSE, quads.modelview);
    emscripten_glUniformMatrix4fv(device.projection, 1, GL_FALSE, quads.projection);
    emscripten_glBindTexture(GL_TEXTURE_2D, quads.texture);
    // Each run's attributes start at its first quad, so the one index buffer serves them all.
    for (int done = 0; done < quadCount; done += quadsPerRun) {
        const int run = quadCount - done < quadsPerRun ? quadCount - done : quadsPerRun;
        pointAttributes(quads, static_cast<GLintptr>(done) * 4 * quads.stride);
        emscripten_glDrawElements(GL_TRIANGLES, run * 6, GL_UNSIGNED_SHORT, nullptr);
    }
}
