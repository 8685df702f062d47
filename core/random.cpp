/*
 * All callers share one state, so each draw moves the sequence on for the others.
 */
#include "core/random.h"

#include <ctime>

namespace {
std::uint32_t randomState = 1;
}

void randomSeed(std::uint32_t seed) { randomState = seed; }

void randomSeedFromClock() { randomSeed(static_cast<std::uint32_t>(std::time(nullptr))); }

// From state 1 the first draw is 2745024 >> 16, or 41.
int randomNext() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFFu);
}
