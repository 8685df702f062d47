#pragma once
// The quads the glow pass works from, for the benchmarks of its CPU part:
// seed 7's disc after ten frames at the start view, in a view width x height,
// built apart (glows, then cores). Returns the particles built. The camera
// sets up GL as it goes: with no current context its calls go nowhere.
#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "core/vector3.h"
#include "render/camera.h"

inline int buildStartViewQuads(ParticleCloud& cloud, int width, int height) {
    randomSeed(7);
    cloud.generate(50.0f, 0.005f, 0.005f, 2000);
    for (int i = 0; i < 10; ++i) cloud.advance(22.2f);
    Camera camera;
    camera.setProjection(width, height);
    camera.setViewMode(5);
    camera.setAngles(Vector3(50.0f, 0.0f, 0.0f));
    camera.setDistance(100.0f);
    camera.setFog(130.0f, 230.0f);
    camera.applyView();
    return cloud.sprites.buildApart(cloud.particles, cloud.particleCount, camera.view());
}
