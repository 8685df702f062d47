// orbivane-cloud's command line against its usage, and the disc it then
// prints: every live particle's row must be finite.
#include <cmath>
#include <string>

#include "argument_oracle.h"
#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "reference_numbers.h"
#include "tools/orbivane-cloud/cloud_arguments.h"

namespace {

bool decimalIn(const std::string& text, double low, double high, float& out) {
    double value = 0.0;
    if (!referenceDecimal(text, value) || value < low || value > high) return false;
    out = static_cast<float>(value);
    return true;
}

// The usage's rules, option by option; false at the first bad argument.
bool referenceParse(const std::vector<std::string>& args, CloudOptions& o, bool& help) {
    help = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string flag = twoDashes(args[i]);
        if (flag == "--help" || flag == "--h") {
            help = true;
            return true;
        }
        if (flag == "--version") {
            o.version = true;
            return true;
        }
        if (i + 1 >= args.size()) return false;
        const std::string& value = args[++i];
        unsigned long long whole = 0;
        if (flag == "--seed") {
            if (!referenceWhole(value, 4294967295ull, whole)) return false;
            o.seeded = true;
            o.seed = static_cast<std::uint32_t>(whole);
        } else if (flag == "--capacity") {
            if (!referenceWhole(value, 10000000ull, whole)) return false;
            o.capacity = static_cast<int>(whole);
        } else if (flag == "--radius") {
            if (!decimalIn(value, 1, 10000, o.radius)) return false;
        } else if (flag == "--spin") {
            if (!decimalIn(value, -1, 1, o.spinRate)) return false;
        } else if (flag == "--drift") {
            if (!decimalIn(value, 0, 1, o.driftRate)) return false;
        } else if (flag == "--advance") {
            double ms = 0.0;
            float step = 0.0f;
            if (referenceDecimal(value, ms) && ms == 0.0) {
                step = 0.0f;
            } else if (!decimalIn(value, 0.001, 86400000, step)) {
                return false;
            }
            o.advances.push_back(step);
        } else {
            return false;
        }
    }
    return true;
}

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = splitArguments(data, size, 64);
    CloudOptions got;
    CloudOptions want;
    if (!readAlike("orbivane-cloud", args, parseCloudArguments, referenceParse, got, want)) {
        return 0;
    }
    FUZZ_CHECK(got.seeded == want.seeded && got.seed == want.seed &&
                   got.capacity == want.capacity && got.radius == want.radius &&
                   got.spinRate == want.spinRate && got.driftRate == want.driftRate &&
                   got.advances == want.advances,
               "options differ from the usage's reading");

    // The disc as the tool makes it, at most the saver's 2000 particles: no
    // live row may hold inf or NaN.
    ParticleCloud cloud;
    // Unseeded, the tool takes the clock's seed, which may be any: one from
    // the input, so that every such input tries another disc.
    std::uint32_t seed = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
    randomSeed(got.seeded ? got.seed : seed);
    cloud.generate(got.radius, got.spinRate, got.driftRate,
                   got.capacity < 2000 ? got.capacity : 2000);
    for (float ms : got.advances) cloud.advance(ms);
    for (int i = 0; i < cloud.particleCount; ++i) {
        const Particle& p = cloud.particles[i];
        if (p.getLifeState() != Live) continue;
        FUZZ_CHECK(finite(p.orbit) && std::isfinite(p.spinScale) && std::isfinite(p.driftRate),
                   "live particle %d at (%g, %g, %g)", i, p.orbit.x, p.orbit.y, p.orbit.z);
    }
    return 0;
}
