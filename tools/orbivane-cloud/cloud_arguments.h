#pragma once
// The command line of orbivane-cloud: what each option accepts and the
// options it gives. Kept apart from main so the fuzzer can call it.
#include <cstdint>
#include <string>
#include <vector>

struct CloudOptions {
    bool seeded = false;
    std::uint32_t seed = 0;
    float radius = 50.0f;
    int capacity = 2000;
    float spinRate = 0.005f;
    float driftRate = 0.005f;
    std::vector<float> advances;
};

// The accepted ranges. Within them no row of a live particle can become
// infinite or NaN: a particle that survives a step of E ms at drift rate D
// had a radius above sqrt(D * E), which bounds its turn to 40 S sqrt(E / D)
// degrees; at D = 0 or below the radius never falls beneath the disc's
// smallest one, which a radius of at least 1 keeps far from 0.
namespace cloudLimits {
constexpr float minRadius = 1.0f;
constexpr float maxRadius = 10000.0f;
// The saver's array holds 2000; this is the largest we agree to build.
constexpr int maxCapacity = 10000000;
constexpr float maxRate = 1.0f;  // spin and drift, either sign
// A non-zero advance is at least a microsecond (see above: it keeps sqrt(D * E)
// away from 0) and at most a day.
constexpr float minAdvance = 0.001f;
constexpr float maxAdvance = 86400000.0f;
}  // namespace cloudLimits

// What --help prints.
extern const char cloudUsage[];

// Reads argv[1..argc-1] into `options`; --help or -h stops the reading with
// `help` set. On a bad argument returns false with a one-line message in
// `error`.
bool parseCloudArguments(int argc, const char* const* argv, CloudOptions& options, bool& help,
                         std::string& error);
