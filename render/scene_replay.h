#pragma once

#include <cstdint>

// A known state of the scene, for still frames: orbivane-snapshot's and the
// web page's ?seed=N&time=MS, which must draw the same picture.

// initScene with `seed` in place of both clock seeds: the one the cloud took
// when it was constructed (the first disc) and initScene's own (every later one).
void initSceneSeeded(int width, int height, std::uint32_t seed);
// Updates by `timeMs` of animation in all, as the main loop feeds them: one
// frame interval at a time, then the rest.
void advanceSceneBy(double timeMs);
