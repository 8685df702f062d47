#pragma once

#include <cstdint>

// The process-wide generator of the classic linear-congruential form
// (state * 214013 + 2531011, bits 16..30). Our own, so every platform draws
// the same sequence; named so as not to clash with the C library's.
constexpr int randomMax = 32767;

void randomSeed(std::uint32_t seed);
// Seeds from the calendar time in whole seconds.
void randomSeedFromClock();
// The next value, 0..randomMax.
int randomNext();
