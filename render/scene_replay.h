#pragma once

#include <cstdint>

// A known state of the scene, for still frames: orbivane-snapshot's and the
// web page's ?seed=N&time=MS, which must draw the same picture.

// initScene with `seed` in place of both clock seeds: the one the cloud took
// when it was constructed (the first disc) and initScene's own (every later
// one). The first disc's life begins at 0.
void initSceneSeeded(int width, int height, std::uint32_t seed);
// The scene as `timeMs` of updates leave it, fed as the main loop feeds them
// (one frame interval at a time, then the rest), at the cost of one disc's
// life at most: a disc that a later one replaces is generated, for its random
// draws, and never advanced.
void advanceSceneBy(double timeMs);
