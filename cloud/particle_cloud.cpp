/*
 * Keeps the particle array, the sprite room and the counts in step: replaceArray sizes both
 * stores, append fills slots in order, and advance and draw cover just the filled ones.
 */
#include "cloud/particle_cloud.h"

#include <new>

#include "core/random.h"

ParticleCloud::ParticleCloud()
    : driftRate(0.0f),
      radius(0.0f),
      spinRate(0.0f),
      particles(new Particle[1]),
      capacity(1),
      particleCount(0) {
    sprites.reserve(capacity);
    randomSeedFromClock();
}

ParticleCloud::~ParticleCloud() {
    delete[] particles;
}

void ParticleCloud::replaceArray(int newCapacity) {
    // The old arrays go first, so two never coexist.
    delete[] particles;
    particles = nullptr;
    sprites.release();
    // Zeroed before allocating, so either early return below leaves a null array that append
    // refuses to write to.
    capacity = 0;
    particleCount = 0;
    if (newCapacity < 0) newCapacity = 0;
    // A failed allocation leaves an empty cloud: nothing to advance or draw.
    particles = new (std::nothrow) Particle[static_cast<unsigned>(newCapacity)];
    if (particles == nullptr) return;
    if (!sprites.reserve(newCapacity)) {
        delete[] particles;
        particles = nullptr;
        return;
    }
    capacity = newCapacity;
}

bool ParticleCloud::append(Vector3 orbit, Colour colour, float particleDriftRate,
                           float particleSpinRate) {
    if (particleCount >= capacity) return false;
    particles[particleCount].initialise(orbit, colour, particleDriftRate, particleSpinRate);
    ++particleCount;
    return true;
}

void ParticleCloud::advance(float elapsedMs) {
    // Particles that go out keep their slots, so the index order holds.
    for (int i = 0; i < particleCount; ++i) particles[i].advance(elapsedMs);
}

void ParticleCloud::draw() {
    // The glow pass returns false before drawing anything, so the direct draw never doubles it.
    if (!glows.draw(sprites, particles, particleCount)) sprites.draw(particles, particleCount);
}
