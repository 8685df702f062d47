/*
 * Turns the command line of orbivane-cloud into a CloudOptions. parseCloudArguments builds a table
 * of options, each with a setter and its error texts, and hands it to readOptions, which goes
 * through argv. The setters check a value against cloudLimits and write it straight into the
 * caller's options, so defaults stay where an option is not given. Number syntax is left to
 * parseNumber and wholeNumber; the helpers here add the ranges.
 */
#include "tools/orbivane-cloud/cloud_arguments.h"

#include <vector>

#include "core/number_text.h"
#include "host/option_reader.h"

// The bounds are written out here and again in the error texts of the table below, so a change to
// cloudLimits or to a default has to be made in those places too.
const char cloudUsage[] =
    "usage: orbivane-cloud [--seed N] [--radius R] [--capacity C] [--spin S] [--drift D] "
    "[--advance MS]...\n"
    "  --seed N      seed for the random source, 0..4294967295 (default: the clock)\n"
    "  --radius R    disc radius, 1..10000 (default 50)\n"
    "  --capacity C  particle array size, 0..10000000 (default 2000)\n"
    "  --spin S      spin rate, -1..1 (default 0.005)\n"
    "  --drift D     inward drift rate, 0..1 (default 0.005)\n"
    "  --advance MS  advance the disc by MS milliseconds, 0 or 0.001..86400000; repeatable\n"
    "  --help, -h    this text\n"
    "  --version     the program's name and version\n"
    "Numbers are decimal (1e-3 and .5 too); N and C are whole. One dash does as two.\n";

namespace {

// The decimal itself is held to the bounds (all of them floats), then
// rounded to the float the cloud computes with.
bool parseFloatIn(const std::string& text, double low, double high, float& out) {
    double value = 0.0;
    // Both ends are allowed, and out stays untouched on failure. Checking before rounding matters
    // at the edges: a radius of 10000.0000001 is refused, though as a float it would be exactly
    // 10000.
    if (!parseNumber(text, value) || value < low || value > high) return false;
    out = static_cast<float>(value);
    return true;
}

bool parseAdvance(const std::string& text, float& out) {
    double value = 0.0;
    if (!parseNumber(text, value)) return false;
    // Zero lies below minAdvance and so needs its own case. A decimal too small for a double, such
    // as 1e-400, reads as 0 and is accepted here, while 0.0005 goes on to the range check and is
    // refused.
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
    // Makes a setter for one float option. The bounds are copied, but the target is held by
    // reference, so options must outlive the table; the table is local to this call.
    const auto between = [](double low, double high, float& target) {
        return [low, high, &target](const std::string& value) {
            return parseFloatIn(value, low, high, target);
        };
    };
    std::vector<Option> table = helpStops(help, options.version);
    const std::vector<Option> own = {
        valueOption(
            "seed",
            [&options](const std::string& value) {
                // Records whether a seed was read, so that an explicit --seed 0 differs from no
                // seed. The limit is the largest value the 32-bit seed can hold.
                options.seeded = wholeNumber(options.seed, 0xFFFFFFFFull)(value);
                return options.seeded;
            },
            "{option} needs a value",
            "{option}: '{value}' is not a whole number from 0 to 4294967295"),
        valueOption("radius", between(minRadius, maxRadius, options.radius),
                    "{option} needs a value",
                    "{option}: '{value}' is not a number from 1 to 10000"),
        valueOption("capacity",
                    wholeNumber(options.capacity, static_cast<unsigned long long>(maxCapacity)),
                    "{option} needs a value",
                    "{option}: '{value}' is not a whole number from 0 to 10000000"),
        valueOption("spin", between(-maxSpin, maxSpin, options.spinRate), "{option} needs a value",
                    "{option}: '{value}' is not a number from -1 to 1"),
        valueOption("drift", between(0.0, maxDrift, options.driftRate), "{option} needs a value",
                    "{option}: '{value}' is not a number from 0 to 1"),
        valueOption(
            "advance",
            [&options](const std::string& value) {
                // Parsed into a local first, so a refused value adds no step. Accepted ones are
                // appended, so repeated options keep the order they were given in.
                float ms = 0.0f;
                if (!parseAdvance(value, ms)) return false;
                options.advances.push_back(ms);
                return true;
            },
            "{option} needs a value",
            "{option}: '{value}' is not 0 or a number of milliseconds from 0.001 to 86400000"),
    };
    const OptionRules rules = {"unknown argument '{value}' (see --help)"};
    table.insert(table.end(), own.begin(), own.end());
    return readOptions(table, rules, argc, argv, error);
}
