#include "cloud/sprite_batch.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

#include "cloud/sprite_atlas.h"
#include "cloud/sprite_look.h"

namespace {

constexpr float degreesToRadians = 3.14159265358979f / 180.0f;

// A quad's corners as multiples of the shape's reach, counter-clockwise. (An
// octagon round the glow fills fewer pixels, but its extra triangles cost
// Mesa more than they save.)
struct Corner {
    float x;
    float y;
};
constexpr Corner square[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};

// One shape's quad in a view, the same for every particle of the frame: its
// corners' offsets from the centre in device coordinates, their atlas
// coordinates, and the share of its alpha the scale leaves it.
struct QuadShape {
    float dx[4];
    float dy[4];
    float s[4];
    float t[4];
    float alpha;
};

QuadShape quadShape(const SpriteShape& shape, float k, float toDeviceX, float toDeviceY) {
    const SpriteScale scaled = scaleSprite(shape.size, k);
    const float texelsPerPixel = static_cast<float>(shape.steps) / shape.reach;
    const float centreS =
        (static_cast<float>(shape.firstColumn + shape.steps) + 0.5f) / spriteAtlas::width;
    const float centreT = (static_cast<float>(shape.steps) + 0.5f) / spriteAtlas::height;
    QuadShape q;
    for (int i = 0; i < 4; ++i) {
        // The atlas square is the footprint at k = 1; on the screen it spans `scale` times that.
        const float dx = square[i].x * shape.reach;
        const float dy = square[i].y * shape.reach;
        q.dx[i] = dx * scaled.scale * toDeviceX;
        q.dy[i] = dy * scaled.scale * toDeviceY;
        q.s[i] = centreS + dx * texelsPerPixel / spriteAtlas::width;
        q.t[i] = centreT + dy * texelsPerPixel / spriteAtlas::height;
    }
    q.alpha = scaled.alpha;
    return q;
}

SpriteVertex* emitQuad(SpriteVertex* out, const QuadShape& shape, float x, float y,
                       const float colour[4]) {
    for (int i = 0; i < 4; ++i) {
        out->x = x + shape.dx[i];
        out->y = y + shape.dy[i];
        out->s = shape.s[i];
        out->t = shape.t[i];
        out->red = colour[0];
        out->green = colour[1];
        out->blue = colour[2];
        out->alpha = colour[3];
        ++out;
    }
    return out;
}

// out = m * (x, y, z, 1), m column-major as GL gives it.
void transform(const float* m, float x, float y, float z, float out[4]) {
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

    // No view handed yet (or an empty one): nothing to draw into.
    if (handed.viewport[2] <= 0 || handed.viewport[3] <= 0) return;
    const int vertexCount = build(particles, count, handed);
    if (vertexCount > 0) submit(vertexCount, handed);
}

int SpriteBatch::build(const Particle* particles, int count, const SpriteView& view) {
    if (count > particleRoom) count = particleRoom;
    const float toDeviceX = 2.0f / static_cast<float>(view.viewport[2]);
    const float toDeviceY = 2.0f / static_cast<float>(view.viewport[3]);
    const float k = viewScale(view.viewport[2]);
    const QuadShape coreQuad = quadShape(spriteAtlas::core, k, toDeviceX, toDeviceY);
    const QuadShape glowQuad = quadShape(spriteAtlas::glow, k, toDeviceX, toDeviceY);
    const float coreAlpha = coreQuad.alpha;
    const float glowShare = glowAlpha * glowQuad.alpha;

    SpriteVertex* out = vertices;
    for (int i = 0; i < count; ++i) {
        const Particle& p = particles[i];
        if (p.lifeState == Gone) continue;
        const float angle = p.orbit.y * degreesToRadians;
        float eye[4];
        float clip[4];
        transform(view.modelview, p.orbit.x * std::cos(angle), p.orbit.z,
                  -p.orbit.x * std::sin(angle), eye);
        transform(view.projection, eye[0], eye[1], eye[2], clip);
        // As GL drops a point outside the near and far planes (NaN fails too).
        if (!(clip[3] > 0.0f && clip[2] >= -clip[3] && clip[2] <= clip[3])) continue;
        const float x = clip[0] / clip[3];
        const float y = clip[1] / clip[3];

        float fog = 1.0f;
        if (view.fogged) {
            fog = (view.fogEnd + eye[2]) / (view.fogEnd - view.fogStart);
            fog = fog < 0.0f ? 0.0f : fog > 1.0f ? 1.0f : fog;
        }
        const float core[4] = {fog, fog, fog, coreAlpha};
        const float glow[4] = {p.colour.red * fog, p.colour.green * fog, p.colour.blue * fog,
                               glowShare};
        out = emitQuad(out, coreQuad, x, y, core);
        out = emitQuad(out, glowQuad, x, y, glow);
    }
    return static_cast<int>(out - vertices);
}

// GL would fog by the eye depth of the point; the sprites are fogged on the
// CPU with the view's law, and GL's fog is off while they draw.
void SpriteBatch::submit(int vertexCount, const SpriteView& view) const {
    // Identity matrices: the corners are already in device coordinates.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (view.fogged) glDisable(GL_FOG);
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
    if (view.fogged) glEnable(GL_FOG);
    // The view and projection back as the camera set them.
    glLoadMatrixf(view.modelview);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(view.projection);
    glMatrixMode(GL_MODELVIEW);
}
