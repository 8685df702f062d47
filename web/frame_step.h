#pragma once

// The longest step the page hands the scene in one update. A frame later than
// this was a pause (a stalled tab, a machine waking from sleep), not a slow
// frame: the disc goes on from where it was instead of jumping ahead. Far
// above a frame on the slowest software GL (about 45 ms at 1920x1080).
constexpr float longestStepMs = 250.0f;

// The step for `elapsedMs` since the last update: the time itself, at most
// longestStepMs.
float pageStepMs(float elapsedMs);
