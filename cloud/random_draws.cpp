// The cloud's three derived draws; each consumes exactly one value.
#include "cloud/particle_cloud.h"
#include "core/random.h"

namespace {
// 0..1: the draw over the largest value it can take.
float unitDraw() {
    return static_cast<float>(randomNext()) / static_cast<float>(randomMax);
}
}  // namespace

float ParticleCloud::randomUniform(float x) {
    return unitDraw() * x;
}

// 1..n, and n + 1 for the single top value of the sequence.
int ParticleCloud::randomInteger(int n) {
    return static_cast<int>(unitDraw() * static_cast<float>(n) + 1.0f);
}

float ParticleCloud::randomSpread(float x) {
    return unitDraw() * x - x / 2.0f;
}
