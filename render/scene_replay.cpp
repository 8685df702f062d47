#include "render/scene_replay.h"

#include <cmath>
#include <limits>

#include "core/random.h"
#include "core/time_steps.h"
#include "render/scene.h"
#include "render/scene_state.h"
#include "render/scene_updates.h"

namespace {

// The updates of `step` ms that take a disc's clock from `clock` to the end
// of its life, the last one included; `before` is the clock ahead of that one.
long stepsToLifeEnd(float clock, float step, float& before) {
    long count = 0;
    do {
        before = clock;
        ++count;
    } while (!discLifeEnds(clock, step));
    return count;
}

// How many whole steps of `step` ms the loop of nextTimeStep takes from
// `remaining` before the rest: those j >= 1 with j * step < remaining.
long wholeSteps(double remaining, double step) {
    auto below = [&](long j) { return static_cast<double>(j) * step < remaining; };
    long j = static_cast<long>(std::floor(remaining / step));
    while (j > 0 && !below(j)) --j;
    while (below(j + 1)) ++j;
    return j;
}

// Takes off `remaining` the updates of every disc that a later one replaces
// before the end: those discs are generated, for the random values they draw,
// but never advanced. What is left for the loop is the last disc's own
// steps, at most a life of them, from the same state the loop would reach.
// It holds where the loop's subtractions are exact (remaining - k * step
// a double for every k: below 2^53 of the step's last bit) and no key turns
// the view with each update; elsewhere everything is left to the loop.
double skipReplacedDiscs(double remaining, float step) {
    const float lastBit = std::nextafter(step, std::numeric_limits<float>::infinity()) - step;
    if (!(step > 0.0f) || !(remaining > 0.0) ||
        !(remaining < std::ldexp(static_cast<double>(lastBit), 53)) || viewKeysAct())
        return remaining;
    const long whole = wholeSteps(remaining, step);
    float beforeFirst = 0.0f;
    const long first = stepsToLifeEnd(regenElapsed, step, beforeFirst);
    if (whole < first) return remaining;
    float beforeLater = 0.0f;
    const long life = stepsToLifeEnd(0.0f, step, beforeLater);
    const long later = (whole - first) / life;
    for (long i = 0; i < later; ++i) replaceDisc();
    // The clock as it stands before the step that brings the last disc.
    regenElapsed = later == 0 ? beforeFirst : beforeLater;
    const long skipped = first - 1 + later * life;
    return remaining - static_cast<double>(skipped) * static_cast<double>(step);
}

}  // namespace

void initSceneSeeded(int width, int height, std::uint32_t seed) {
    randomSeed(seed);
    initScene(width, height);
    randomSeed(seed);
    // The first disc's life begins with the seeded state.
    regenElapsed = 0.0f;
}

void advanceSceneBy(double timeMs) {
    double remaining = skipReplacedDiscs(timeMs, frameInterval);
    for (float step; (step = nextTimeStep(remaining, frameInterval)) != 0.0f;) updateScene(step);
}
