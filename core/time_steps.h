#pragma once

// The next update's step for `remaining` ms of animation, as the main loop
// feeds the scene: one frame interval, then the rest. It takes the step off
// `remaining`; 0 means done (a rest too small for a float is no time).
float nextTimeStep(double& remaining, float intervalMs);
