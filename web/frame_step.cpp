/*
 * Caps an update's step: 400 ms becomes 250, 16 stays 16.
 */
#include "web/frame_step.h"

float pageStepMs(float elapsedMs) {
    return elapsedMs > longestStepMs ? longestStepMs : elapsedMs;
}
