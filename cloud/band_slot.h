#pragma once

#include "core/colour.h"

// One concentric band of a generated disc.
struct BandSlot {
    float innerRadius = 0.0f;
    float radialSpan = 0.0f;
    float spinRate = 0.0f;
    int quota = 0;
    Colour colour;
};
