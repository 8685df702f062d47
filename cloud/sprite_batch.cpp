#include "cloud/sprite_batch.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

#include "cloud/sprite_atlas.h"

namespace {

constexpr float degreesToRadians = 3.14159265358979f / 180.0f;
constexpr float glowAlpha = 0.09f;

// A quad's corners as multiples of the shape's reach, counter-clockwise. (An
// octagon round the glow fills fewer pixels, but its extra triangles cost
// Mesa more than they save.)
struct Corner {
    float x;
    float y;
};
constexpr Corner square[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};

// What turns a corner's pixel offset into device and atlas coordinates.
struct Mapping {
    float toDeviceX;
    float toDeviceY;
};

SpriteVertex* emitQuad(SpriteVertex* out, const SpriteShape& shape, float x, float y,
                       const Mapping& map, const float colour[4]) {
    const float texelsPerPixel = static_cast<float>(shape.steps) / shape.reach;
    const float centreS =
        (static_cast<float>(shape.firstColumn + shape.steps) + 0.5f) / spriteAtlas::width;
    const float centreT = (static_cast<float>(shape.steps) + 0.5f) / spriteAtlas::height;
    for (const Corner& corner : square) {
        const float dx = corner.x * shape.reach;
        const float dy = corner.y * shape.reach;
        out->x = x + dx * map.toDeviceX;
        out->y = y + dy * map.toDeviceY;
        out->s = centreS + dx * texelsPerPixel / spriteAtlas::width;
        out->t = centreT + dy * texelsPerPixel / spriteAtlas::height;
        out->red = colour[0];
        out->green = colour[1];
        out->blue = colour[2];
        out->alpha = colour[3];
        ++out;
    }
    return out;
}

// out = m * (x, y, z, 1), m column-major as GL gives it.
void transform(const GLfloat* m, float x, float y, float z, float out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i];
}

}  // namespace

SpriteBatch::~SpriteBatch() {
    release();
}

void SpriteBatch::release() {
    delete[] vertices;
    vertices = nullptr;
    particleRoom = 0;
}

bool SpriteBatch::reserve(int particles) {
    release();
    if (particles <= 0) return particles == 0;
    vertices = new (std::nothrow) SpriteVertex[static_cast<unsigned>(particles) * vertsPerParticle];
    if (vertices == nullptr) return false;
    particleRoom = particles;
    return true;
}

void SpriteBatch::draw(const Particle* particles, int count) {
    if (count > particleRoom) count = particleRoom;
    int live = 0;
    for (int i = 0; i < count; ++i) live += particles[i].lifeState == Gone ? 0 : 1;
    if (live == 0) return;

    // A failed read leaves these as they are: an empty viewport draws
    // nothing, and zero matrices put every particle outside the clip volume.
    GLint viewport[4] = {0, 0, 0, 0};
    GLfloat view[16] = {};
    GLfloat projection[16] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    // GL would fog by the eye depth of the point; the sprites are fogged here
    // with the law GL holds, and GL's fog is off while they draw.
    const bool fogged = glIsEnabled(GL_FOG) == GL_TRUE;
    GLfloat fogStart = 0.0f;
    GLfloat fogEnd = 0.0f;
    if (fogged) {
        glGetFloatv(GL_FOG_START, &fogStart);
        glGetFloatv(GL_FOG_END, &fogEnd);
    }
    const Mapping map = {2.0f / static_cast<float>(viewport[2]),
                         2.0f / static_cast<float>(viewport[3])};

    SpriteVertex* out = vertices;
    for (int i = 0; i < count; ++i) {
        const Particle& p = particles[i];
        if (p.lifeState == Gone) continue;
        const float angle = p.orbit.y * degreesToRadians;
        float eye[4];
        float clip[4];
        transform(view, p.orbit.x * std::cos(angle), p.orbit.z, -p.orbit.x * std::sin(angle), eye);
        transform(projection, eye[0], eye[1], eye[2], clip);
        // As GL drops a point outside the near and far planes (NaN fails too).
        if (!(clip[3] > 0.0f && clip[2] >= -clip[3] && clip[2] <= clip[3])) continue;
        const float x = clip[0] / clip[3];
        const float y = clip[1] / clip[3];

        float fog = 1.0f;
        if (fogged) {
            fog = (fogEnd + eye[2]) / (fogEnd - fogStart);
            fog = fog < 0.0f ? 0.0f : fog > 1.0f ? 1.0f : fog;
        }
        const float core[4] = {fog, fog, fog, 1.0f};
        const float glow[4] = {p.colour.red * fog, p.colour.green * fog, p.colour.blue * fog,
                               glowAlpha};
        out = emitQuad(out, spriteAtlas::core, x, y, map, core);
        out = emitQuad(out, spriteAtlas::glow, x, y, map, glow);
    }
    const int vertexCount = static_cast<int>(out - vertices);
    if (vertexCount == 0) return;

    // Identity matrices: the corners are already in device coordinates.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (fogged) glDisable(GL_FOG);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(SpriteVertex), &vertices->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(SpriteVertex), &vertices->s);
    glColorPointer(4, GL_FLOAT, sizeof(SpriteVertex), &vertices->red);
    glDrawArrays(GL_QUADS, 0, vertexCount);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    if (fogged) glEnable(GL_FOG);
    // The view and projection back exactly as they were read.
    glLoadMatrixf(view);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
}
