/*
 * Makes runs repeatable by seeding around initScene and advancing in fixed steps.
 */
#include "render/scene_replay.h"

#include "core/random.h"
#include "core/time_steps.h"
#include "render/scene.h"

void initSceneSeeded(int width, int height, std::uint32_t seed) {
    randomSeed(seed);
    initScene(width, height);
    randomSeed(seed);
}

void advanceSceneBy(double timeMs) {
    double remaining = timeMs;
    // 50 ms runs as 22.2, 22.2 and 5.6.
    for (float step; (step = nextTimeStep(remaining, frameInterval)) != 0.0f;) updateScene(step);
}
