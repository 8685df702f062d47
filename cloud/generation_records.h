#pragma once

#include "core/colour.h"
#include "core/vector3.h"

// The small records a generation fills and hands by value to its builders.

// One concentric band of a generated disc.
struct BandSlot {
    float innerRadius = 0.0f;
    float radialSpan = 0.0f;
    float spinRate = 0.0f;
    int quota = 0;
    Colour colour;
};

// The spiral arms of a generated disc; start and end points are polar.
struct ArmSpec {
    Vector3 startPoint;
    Vector3 endPoint;
    float elevationSpread = 0.0f;
    int particlesPerArm = 0;
};
