#pragma once
// What the render tests need to place particles and predict where they land.
#include <cmath>
#include <vector>

#include "core/colour.h"
#include "core/vector3.h"

namespace pixels {

// A particle's polar place: orbit radius, orbit angle (degrees), elevation.
struct Orbit {
    float radius;
    float angle;
    float elevation;
};

// Where a scene point lands: window coordinates from the left and from the
// top (pixel i spans i..i+1), and its depth in front of the eye.
struct Projected {
    double x;
    double y;
    double depth;
};

// The camera's transform worked out independently of GL: turn about Y, tilt
// about X, roll about Z, push away by the distance, then the 90-degree frustum
// (near 0.7) fitted to the width.
inline Projected project(Orbit orbit, Vector3 angles, double distance, int width, int height) {
    const double toRadians = 3.14159265358979323846 / 180.0;
    const double theta = orbit.angle * toRadians;
    double x = orbit.radius * std::cos(theta);
    double y = orbit.elevation;
    double z = -orbit.radius * std::sin(theta);

    const double ay = angles.y * toRadians;
    double nx = x * std::cos(ay) + z * std::sin(ay);
    double nz = -x * std::sin(ay) + z * std::cos(ay);
    x = nx;
    z = nz;

    const double ax = angles.x * toRadians;
    double ny = y * std::cos(ax) - z * std::sin(ax);
    nz = y * std::sin(ax) + z * std::cos(ax);
    y = ny;
    z = nz;

    const double az = angles.z * toRadians;
    nx = x * std::cos(az) - y * std::sin(az);
    ny = x * std::sin(az) + y * std::cos(az);
    x = nx;
    y = ny;

    z -= distance;
    const double halfWidth = std::sin(45.0 * toRadians);
    const double aspect = static_cast<double>(width) / height;
    const double nearPlane = 0.7;
    const double ndcX = nearPlane / halfWidth * x / -z;
    const double ndcY = nearPlane * aspect / halfWidth * y / -z;
    return {(ndcX + 1.0) * width / 2.0, height - (ndcY + 1.0) * height / 2.0, -z};
}

}  // namespace pixels
