#pragma once
// The command line of orbivane-cloud: what each option accepts and the
// options it gives. Kept apart from main so the fuzzer can call it.
#include <cstdint>
#include <string>
#include <vector>

#include "render/scene.h"

// By default the saver's first disc.
struct CloudOptions {
    bool seeded = false;
    std::uint32_t seed = 0;
    float radius = firstDiscRadius;
    int capacity = discCapacity;
    float spinRate = discSpinRate;
    float driftRate = discDriftRate;
    std::vector<float> advances;
    bool version = false;  // --version: nothing else is read
};

// The accepted ranges. Within them no live particle's row can become
// infinite or NaN. A particle that survives a step of E ms at drift rate
// D > 0 had a radius above sqrt(D * E), which bounds its turn to
// 40 * S * sqrt(E / D) degrees, and a non-zero E of at least a microsecond
// keeps sqrt(D * E) away from 0. At D = 0 the radius stays where the disc put
// it; a disc radius of at least 1 keeps that above about 1e-11 (the finest
// step of the draws' sums; 1e-8 in practice), where even a day's turn is
// finite. A negative drift would send a particle born at radius 0 out to
// infinity.
namespace cloudLimits {
constexpr double minRadius = 1.0;
constexpr double maxRadius = 10000.0;
// The saver's array holds discCapacity; this is the largest we agree to build.
constexpr int maxCapacity = 10000000;
constexpr double maxSpin = 1.0;  // either sign
constexpr double maxDrift = 1.0;
constexpr double minAdvance = 0.001;  // or exactly 0
constexpr double maxAdvance = 86400000.0;
}  // namespace cloudLimits

// What --help prints.
extern const char cloudUsage[];

// Reads argv[1..argc-1] into `options`; --help or -h stops the reading with
// `help` set. On a bad argument returns false with a one-line message in
// `error`.
bool parseCloudArguments(int argc, const char* const* argv, CloudOptions& options, bool& help,
                         std::string& error);
