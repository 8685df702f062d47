#pragma once
// Steers the shared random source so that the next value is a chosen one.
#include <cstdint>

#include "core/random.h"

namespace forced {

// The inverse of the generator's multiplier modulo 2^32 (Newton's iteration).
inline std::uint32_t multiplierInverse() {
    std::uint32_t inverse = 214013u;
    for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
    return inverse;
}

// A seed after which randomNext() gives r (0..32767).
inline std::uint32_t seedFor(int r) {
    const std::uint32_t wanted = static_cast<std::uint32_t>(r) << 16;
    return (wanted - 2531011u) * multiplierInverse();
}

inline void nextIs(int r) { randomSeed(seedFor(r)); }

}  // namespace forced
