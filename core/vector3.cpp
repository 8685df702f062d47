/*
 * Gives a three-float vector its componentwise arithmetic, random filling, distance and stepping,
 * and passes it to GL as a vertex. Stepping takes its length from distanceTo.
 */
#include "core/vector3.h"

#include <GL/gl.h>

#include <cmath>

#include "core/random.h"

void Vector3::set(float x_, float y_, float z_) {
    x = x_;
    y = y_;
    z = z_;
}

Vector3 Vector3::operator+(const Vector3& other) const {
    return Vector3(x + other.x, y + other.y, z + other.z);
}

Vector3 Vector3::operator-(const Vector3& other) const {
    return Vector3(x - other.x, y - other.y, z - other.z);
}

// Exact comparison with no tolerance: a NaN component makes a vector unequal even to itself.
bool Vector3::operator==(const Vector3& other) const {
    return x == other.x && y == other.y && z == other.z;
}

bool Vector3::operator!=(const Vector3& other) const {
    return !(*this == other);
}

void Vector3::randomise() {
    // Each component 0..10, worked out in double.
    constexpr double tenth = randomMax / 10.0;
    // A draw of 32767 gives 32767 / 3276.7 = 10. Separate statements fix which draw goes to which
    // component.
    x = static_cast<float>(randomNext() / tenth);
    y = static_cast<float>(randomNext() / tenth);
    z = static_cast<float>(randomNext() / tenth);
}

float Vector3::distanceTo(float px, float py, float pz) const {
    const float dx = px - x;
    const float dy = py - y;
    const float dz = pz - z;
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz)));
}

// The length is not clamped to the distance: from (0, 0, 0) toward (3, 4, 0) with length 10, span
// is 5 and the result (6, 8, 0), past the target.
Vector3 Vector3::moveToward(float px, float py, float pz, float length) const {
    const float dx = px - x;
    const float dy = py - y;
    const float dz = pz - z;
    const float span = distanceTo(px, py, pz);
    // No caller moves a vector toward itself; that case gives NaN components.
    const float stepX = dx / span * length;
    const float stepY = dy / span * length;
    const float stepZ = dz / span * length;
    return Vector3(x + stepX, y + stepY, z + stepZ);
}

void Vector3::emitVertex() const {
    glVertex3f(x, y, z);
}
