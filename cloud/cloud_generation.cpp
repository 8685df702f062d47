// Random generation of a disc: spiral arms, concentric bands and a white halo.
// The order of every draw is fixed, so a seed always gives the same disc.
#include "cloud/particle_cloud.h"

namespace {
constexpr float armElevationSpread = 3.0f;
constexpr float paletteAlpha = 0.4f;
}  // namespace

void ParticleCloud::generate(float radius_, float spinRate_, float driftRate_, int capacity_) {
    radius = radius_;
    spinRate = spinRate_;
    driftRate = driftRate_;
    replaceArray(capacity_);

    const int armCount = randomInteger(6) + 1;
    const int bandCount = randomInteger(8) + 4;
    const int tenth = capacity / 10;
    const int armTenths = randomInteger(10);
    const int bandTenths = randomInteger(10 - armTenths);
    // Can be 0 or negative; then there is no halo.
    const int haloTenths = 10 - armTenths - bandTenths;
    const int armShare = armTenths * tenth;
    const int bandShare = bandTenths * tenth;
    const int haloShare = haloTenths * tenth;

    ArmSpec arms;
    // Neither z is read, but both draws keep the sequence in step.
    arms.startPoint.z = 5.0f + randomUniform(5.0f);
    arms.endPoint.z = randomUniform(3.0f);
    arms.endPoint.y = 30.0f + randomUniform(60.0f);
    arms.endPoint.x = radius;
    arms.elevationSpread = armElevationSpread;
    arms.particlesPerArm = armShare / armCount;
    buildArms(armCount, arms);
    const int afterArms = particleCount;

    for (BandSlot& slot : bandSlots) {
        slot.radialSpan = 0.0f;
        slot.innerRadius = 0.0f;
    }
    const float width = radius / static_cast<float>(bandCount);
    for (int i = 0; i < bandCount; ++i) bandSlots[i].radialSpan += width;
    float edge = 0.0f;
    for (int i = 0; i < bandCount; ++i) {
        bandSlots[i].innerRadius = edge;
        edge += bandSlots[i].radialSpan;
    }
    for (int i = 0; i < bandCount; ++i) bandSlots[i].quota = bandShare / bandCount;
    for (int i = 0; i < bandCount; ++i) {
        bandSlots[i].colour = pickColour();
        bandSlots[i].spinRate = spinRate + randomSpread(spinRate);
    }
    for (int i = 0; i < bandCount; ++i) buildBand(bandSlots[i]);
    const int afterBands = particleCount;

    buildHalo(haloShare);

    layout = CloudLayout{armCount,   bandCount,  armTenths,  bandTenths, haloTenths,
                         afterArms, afterBands - afterArms, particleCount - afterBands};
}

// Each arm takes particlesPerArm + 1 particles along an Archimedean spiral
// from the axis to the rim; the arms are spaced evenly round the disc.
void ParticleCloud::buildArms(int armCount, ArmSpec arms) {
    const float angleStep = 360.0f / static_cast<float>(armCount);
    const float sweep = arms.endPoint.y - arms.startPoint.y;
    const float extent = arms.endPoint.x - arms.startPoint.x;
    float offset = 0.0f;
    for (int arm = 1; arm <= armCount; ++arm) {
        for (int i = 0; i <= arms.particlesPerArm; ++i) {
            const float t = randomUniform(sweep);
            float particleRadius = extent / sweep * t;
            float angle = t + offset;
            angle = angle + randomSpread(10.0f);
            particleRadius = particleRadius + randomSpread(20.0f);
            const float elevation = randomSpread(arms.elevationSpread);
            const Colour colour = pickColour();
            if (!append(Vector3(particleRadius, angle, elevation), colour, driftRate, spinRate)) {
                return;
            }
        }
        offset = offset + angleStep;
    }
}

void ParticleCloud::buildBand(BandSlot band) {
    for (int i = 0; i < band.quota; ++i) {
        const float particleRadius = band.innerRadius + randomUniform(band.radialSpan);
        const float angle = randomUniform(360.0f);
        // Always 0: bands lie in the plane. The draw keeps the sequence in step.
        const float elevation = randomSpread(0.0f);
        if (!append(Vector3(particleRadius, angle, elevation), band.colour, driftRate,
                    band.spinRate)) {
            return;
        }
    }
}

void ParticleCloud::buildHalo(int haloCount) {
    for (int i = 0; i < haloCount; ++i) {
        const float particleRadius = randomUniform(radius);
        const float angle = randomUniform(360.0f);
        const float elevation = randomSpread(5.0f);
        if (!append(Vector3(particleRadius, angle, elevation), Colour(), driftRate, spinRate)) {
            return;
        }
    }
}

Colour ParticleCloud::pickColour() {
    Colour colour;
    switch (randomInteger(10)) {
        case 1: colour.set(0.85f, 0.0f, 0.0f, paletteAlpha); break;
        case 2: colour.set(0.0f, 0.8f, 0.5f, paletteAlpha); break;
        case 3: colour.set(0.8f, 0.6f, 0.6f, paletteAlpha); break;
        case 4: colour.set(1.0f, 1.0f, 0.0f, paletteAlpha); break;
        case 5: colour.set(0.0f, 0.0f, 1.0f, paletteAlpha); break;
        case 6: colour.set(0.0f, 0.1f, 0.8f, paletteAlpha); break;
        default: colour.set(1.0f, 1.0f, 1.0f, paletteAlpha); break;
    }
    // Drawing replaces alpha, but the draw keeps the sequence in step.
    colour.alpha = colour.alpha + randomSpread(0.1f);
    return colour;
}
