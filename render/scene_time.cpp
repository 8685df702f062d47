#include "render/scene_time.h"

#include <limits>

namespace {

bool unseen = false;
float longestStep = std::numeric_limits<float>::infinity();

}  // namespace

float sceneMsSinceStep() {
    return theTimer.sinceLastTick();
}

float sceneTakeStep() {
    const float step = theTimer.tick();
    return step > longestStep ? longestStep : step;
}

void sceneUnseen() {
    if (unseen) return;
    unseen = true;
    theTimer.setPaused(true);
}

void sceneSeenAgain() {
    if (!unseen) return;
    unseen = false;
    // A resume restarts the interval: the unseen span never reaches a step.
    theTimer.setPaused(false);
}

void sceneLimitStep(float longestMs) {
    longestStep = longestMs;
}
