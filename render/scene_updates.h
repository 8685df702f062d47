#pragma once

// The parts of updateScene that the replay (render/scene_replay.cpp) takes on
// its own, so that both follow one rule; render/ alone calls them.

// Adds an update's milliseconds to the disc's clock: true when that update
// ends the disc's life (updateScene then replaces it before advancing).
bool discLifeEnds(float& clock, float elapsedMs);
// The next disc in place of the current one, its life begun at 0.
void replaceDisc();
// True while a held key turns or zooms the view with each update.
bool viewKeysAct();
