#include "render/camera.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double fieldOfViewDegrees = 90.0;
constexpr double nearPlane = 0.7;
constexpr double farPlane = 250.0;

// m = a * b, column-major.
void multiply(const double a[16], const double b[16], double m[16]) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            m[column * 4 + row] = sum;
        }
    }
}

void identity(double m[16]) {
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0 : 0.0;
}

// m = m * what glRotatef multiplies by, about one of the axes.
void rotate(double m[16], float degrees, int axis) {
    const double radians = static_cast<double>(degrees) * pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The two axes the turn moves, in the right-handed order.
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    double r[16];
    identity(r);
    r[a * 4 + a] = c;
    r[a * 4 + b] = s;
    r[b * 4 + a] = -s;
    r[b * 4 + b] = c;
    double out[16];
    multiply(m, r, out);
    for (int i = 0; i < 16; ++i) m[i] = out[i];
}

void toFloats(const double in[16], float out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(in[i]);
}

}  // namespace

// The vectors start zeroed.
Camera::Camera() : followDistance(0.0f) {
    targetSource = nullptr;
    position.set(0.0f, 0.0f, 40.0f);
    viewMode = 0;
}

void Camera::setProjection(int width, int height) {
    setProjection(0, 0, width, height);
}

void Camera::setProjection(int x, int y, int width, int height) {
    // A minimised window has no aspect ratio; keep the last projection until it is restored.
    if (height == 0) return;
    projectedX = x;
    projectedY = y;
    projectedWidth = width;
    projectedHeight = height;

    glViewport(x, y, width, height);
    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    glMatrixMode(GL_PROJECTION);
    // Drops the copy the previous call left on top, so the stack stays two deep.
    glPopMatrix();
    glLoadIdentity();
    const double s = std::sin(fieldOfViewDegrees / 2.0 * pi / 180.0);
    glFrustum(-s, s, -s / aspect, s / aspect, nearPlane, farPlane);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);

    // The same viewport and frustum, for the view handed on.
    current.viewport[0] = x;
    current.viewport[1] = y;
    current.viewport[2] = width;
    current.viewport[3] = height;
    const double top = s / aspect;
    double frustum[16] = {};
    frustum[0] = 2.0 * nearPlane / (s + s);
    frustum[5] = 2.0 * nearPlane / (top + top);
    frustum[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    frustum[11] = -1.0;
    frustum[14] = -2.0 * farPlane * nearPlane / (farPlane - nearPlane);
    toFloats(frustum, current.projection);
}

void Camera::setFog(float start, float end) {
    current.fogged = true;
    current.fogStart = start;
    current.fogEnd = end;
}

namespace {

// The stack of the current mode down to its first matrix, then the identity
// above a saved copy: the two deep that setProjection and applyView expect.
void resetStack(GLenum depthName) {
    GLint depth = 1;
    glGetIntegerv(depthName, &depth);
    for (; depth > 1; --depth) glPopMatrix();
    glLoadIdentity();
    glPushMatrix();
}

}  // namespace

void Camera::restoreProjection() {
    glMatrixMode(GL_MODELVIEW);
    resetStack(GL_MODELVIEW_STACK_DEPTH);
    glMatrixMode(GL_PROJECTION);
    resetStack(GL_PROJECTION_STACK_DEPTH);
    glMatrixMode(GL_MODELVIEW);
    // Nothing to build before the first projection.
    if (projectedHeight != 0)
        setProjection(projectedX, projectedY, projectedWidth, projectedHeight);
}

void Camera::setTarget(Vector3 target) {
    targetPoint = target;
}

void Camera::setPosition(Vector3 newPosition) {
    position = newPosition;
}

void Camera::setViewMode(int mode) {
    if (mode <= 20) viewMode = mode;
}

void Camera::setAngles(Vector3 newAngles) {
    angles = newAngles;
}

void Camera::setDistance(float distance) {
    position.z = distance;
}

void Camera::setTargetSource(Vector3 (*source)()) {
    targetSource = source;
}

void Camera::applyView() {
    switch (viewMode) {
        case 1:
            if (targetSource != nullptr) targetPoint = targetSource();
            position.z = followDistance;
            break;
        case 3:
        case 5:
            if (targetSource != nullptr) targetPoint = targetSource();
            break;
        default:
            break;
    }

    // Drops the working copy the last frame's drawing changed; the saved view is beneath.
    glPopMatrix();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -position.z);
    if (viewMode == 5) {
        glRotatef(angles.z, 0.0f, 0.0f, 1.0f);
        glRotatef(angles.x, 1.0f, 0.0f, 0.0f);
        glRotatef(angles.y, 0.0f, 1.0f, 0.0f);
    }
    // Saved copy beneath, for drawing code to return to with a pop and a push.
    glPushMatrix();

    // The same transform, for the view handed on.
    double view[16];
    identity(view);
    view[14] = -static_cast<double>(position.z);
    if (viewMode == 5) {
        rotate(view, angles.z, 2);
        rotate(view, angles.x, 0);
        rotate(view, angles.y, 1);
    }
    toFloats(view, current.modelview);
}
