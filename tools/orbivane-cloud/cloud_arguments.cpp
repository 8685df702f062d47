#include "tools/orbivane-cloud/cloud_arguments.h"

#include "core/number_text.h"
#include "core/argument_text.h"

const char cloudUsage[] =
    "usage: orbivane-cloud [--seed N] [--radius R] [--capacity C] [--spin S] [--drift D] "
    "[--advance MS]...\n"
    "  --seed N      seed for the random source, 0..4294967295 (default: the clock)\n"
    "  --radius R    disc radius, 1..10000 (default 50)\n"
    "  --capacity C  particle array size, 0..10000000 (default 2000)\n"
    "  --spin S      spin rate, -1..1 (default 0.005)\n"
    "  --drift D     inward drift rate, 0..1 (default 0.005)\n"
    "  --advance MS  advance the disc by MS milliseconds, 0 or 0.001..86400000; repeatable\n"
    "  --help        this text\n"
    "Numbers are decimal (1e-3 and .5 too); N and C are whole.\n";

namespace {

// The decimal itself is held to the bounds (all of them floats), then
// rounded to the float the cloud computes with.
bool parseFloatIn(const std::string& text, double low, double high, float& out) {
    double value = 0.0;
    if (!parseNumber(text, value) || value < low || value > high) return false;
    out = static_cast<float>(value);
    return true;
}

bool parseAdvance(const std::string& text, float& out) {
    double value = 0.0;
    if (!parseNumber(text, value)) return false;
    if (value == 0.0) {
        out = 0.0f;  // -0 too
        return true;
    }
    return parseFloatIn(text, cloudLimits::minAdvance, cloudLimits::maxAdvance, out);
}

}  // namespace

bool parseCloudArguments(int argc, const char* const* argv, CloudOptions& options, bool& help,
                         std::string& error) {
    using namespace cloudLimits;
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            help = true;
            return true;
        }
        const bool known = flag == "--seed" || flag == "--radius" || flag == "--capacity" ||
                           flag == "--spin" || flag == "--drift" || flag == "--advance";
        if (!known) {
            error = "unknown argument '" + shownArgument(flag) + "' (see --help)";
            return false;
        }
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        const std::string bad = flag + ": '" + shownArgument(value) + "' ";
        unsigned long long whole = 0;
        if (flag == "--seed") {
            if (!parseUnsigned(value, 0xFFFFFFFFull, whole)) {
                error = bad + "is not a whole number from 0 to 4294967295";
                return false;
            }
            options.seed = static_cast<std::uint32_t>(whole);
            options.seeded = true;
        } else if (flag == "--capacity") {
            if (!parseUnsigned(value, static_cast<unsigned long long>(maxCapacity), whole)) {
                error = bad + "is not a whole number from 0 to 10000000";
                return false;
            }
            options.capacity = static_cast<int>(whole);
        } else if (flag == "--radius") {
            if (!parseFloatIn(value, minRadius, maxRadius, options.radius)) {
                error = bad + "is not a number from 1 to 10000";
                return false;
            }
        } else if (flag == "--spin") {
            if (!parseFloatIn(value, -maxSpin, maxSpin, options.spinRate)) {
                error = bad + "is not a number from -1 to 1";
                return false;
            }
        } else if (flag == "--drift") {
            if (!parseFloatIn(value, 0.0, maxDrift, options.driftRate)) {
                error = bad + "is not a number from 0 to 1";
                return false;
            }
        } else {
            float ms = 0.0f;
            if (!parseAdvance(value, ms)) {
                error = bad + "is not 0 or a number of milliseconds from 0.001 to 86400000";
                return false;
            }
            options.advances.push_back(ms);
        }
    }
    return true;
}
