#pragma once

#include "cloud/generation_records.h"
#include "cloud/glow_pass.h"
#include "cloud/particle.h"
#include "cloud/sprite_batch.h"
#include "core/colour.h"

// What the latest generation chose, for tools and tests; nothing draws from it.
struct CloudLayout {
    int armCount = 0;
    int bandCount = 0;
    int armTenths = 0;
    int bandTenths = 0;
    int haloTenths = 0;
    // Particles each population actually got (a full array cuts the later ones short).
    int armParticles = 0;
    int bandParticles = 0;
    int haloParticles = 0;
};

// One whole disc: owns the particle array and the band table of the latest
// generation. Particles 0 .. particleCount-1 are initialised, in generation
// order (arms, bands inner to outer, halo).
class ParticleCloud {
  public:
    static constexpr int bandSlotCount = 20;

    BandSlot bandSlots[bandSlotCount];
    float driftRate;
    float radius;
    float spinRate;
    Particle* particles;
    int capacity;
    int particleCount;
    CloudLayout layout;
    // Sized with the particle array; draw fills it each frame.
    SpriteBatch sprites;
    // Draws the glows of a large view at the look's resolution.
    GlowPass glows;

    // Seeds the shared random source from the clock.
    ParticleCloud();
    ParticleCloud(const ParticleCloud&) = delete;
    ParticleCloud& operator=(const ParticleCloud&) = delete;
    virtual ~ParticleCloud();

    // Replaces the array with a new random disc of up to `capacity` particles.
    void generate(float radius_, float spinRate_, float driftRate_, int capacity_);
    void advance(float elapsedMs);
    // The live particles as sprites, in index order: with one GL draw, or
    // through the glow pass where the view reduces.
    void draw();

    // The three draws of the shared random sequence, one value each.
    float randomUniform(float x);
    int randomInteger(int n);
    float randomSpread(float x);

    void buildArms(int armCount, ArmSpec arms);
    void buildBand(BandSlot band);
    void buildHalo(int haloCount);
    Colour pickColour();

  private:
    // Appends one particle unless the array is full; false once it is.
    bool append(Vector3 orbit, Colour colour, float particleDriftRate, float particleSpinRate);
    void replaceArray(int newCapacity);
};

extern ParticleCloud theCloud;
