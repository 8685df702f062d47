#pragma once

#include "core/colour.h"
#include "core/vector3.h"

enum ParticleLife : int { Live = 0, Gone = 3 };

// One point of light on a polar orbit about the Y axis: orbit.x is the radius,
// orbit.y the angle in degrees, orbit.z the elevation along the axis.
class Particle {
public:
    ParticleLife lifeState;
    Vector3 orbit;
    float driftRate;
    float driftSpeed;
    float spinSpeed;
    float spinScale;
    Colour colour;

    Particle();
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;
    virtual ~Particle() = default;

    void initialise(Vector3 orbit_, Colour colour_, float driftRate_, float spinRate);
    // Spirals inwards; both speeds grow as the radius shrinks. Gone at the axis.
    void advance(float elapsedMs);
    // White core under a faint glow; needs the camera's two-deep modelview stack.
    void draw();
    ParticleLife getLifeState() const { return lifeState; }
};
