#pragma once
// The command line of orbivane-snapshot: what each option accepts and the
// options it gives. Kept apart from main so the fuzzer can call it.
#include <cstdint>
#include <string>

#include "core/time_steps.h"
#include "core/vector3.h"
#include "render/scene.h"

struct SnapshotOptions {
    bool seeded = false;
    std::uint32_t seed = 0;
    double timeMs = 10000.0;
    int width = 1280;
    int height = 720;
    bool anglesGiven = false;
    Vector3 angles;
    bool distanceGiven = false;
    float distance = 0.0f;
    std::string output = "orbivane.png";
    bool version = false;  // --version: nothing else is read
};

namespace snapshotLimits {
// Long enough for any state of the saver (a disc lasts 120,000 ms), short
// enough that a typo cannot keep the tool busy for hours.
constexpr double maxTimeMs = 86400000.0;
// The scene keeps the view no nearer.
constexpr double minDistance = nearestDistance;
}  // namespace snapshotLimits

// What --help prints.
extern const char snapshotUsage[];

// Reads argv[1..argc-1] into `options`; --help or -h stops the reading with
// `help` set. On a bad argument returns false with a one-line message in
// `error`.
bool parseSnapshotArguments(int argc, const char* const* argv, SnapshotOptions& options, bool& help,
                            std::string& error);
