/*
 * Cuts animation time into steps: 40 ms at an interval of 16 gives 16, 16, 8, then 0.
 */
#include "core/time_steps.h"

float nextTimeStep(double& remaining, float intervalMs) {
    if (!(remaining > 0.0)) return 0.0f;
    const float step =
        remaining > static_cast<double>(intervalMs) ? intervalMs : static_cast<float>(remaining);
    remaining -= static_cast<double>(step);
    return step;
}
