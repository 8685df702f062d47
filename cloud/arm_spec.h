#pragma once

#include "core/vector3.h"

// The spiral arms of a generated disc; start and end points are polar.
struct ArmSpec {
    Vector3 startPoint;
    Vector3 endPoint;
    float elevationSpread = 0.0f;
    int particlesPerArm = 0;
};
