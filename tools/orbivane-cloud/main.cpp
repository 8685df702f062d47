// orbivane-cloud: generates one disc as the saver does and prints it as CSV,
// for looking at what a seed gives.
#include <cstdio>
#include <string>
#include <vector>

#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "tools/common/number_arguments.h"

namespace {

const char usage[] =
    "usage: orbivane-cloud [--seed N] [--radius R] [--capacity C] [--spin S] [--drift D] "
    "[--advance MS]...";

// Largest array we agree to build; the saver itself uses 2000.
constexpr long maxCapacity = 10000000;

struct Options {
    bool seeded = false;
    std::uint32_t seed = 0;
    float radius = 50.0f;
    int capacity = 2000;
    float spinRate = 0.005f;
    float driftRate = 0.005f;
    std::vector<float> advances;
};

struct BadArgument {
    std::string message;
};

bool parseSeed(const std::string& text, std::uint32_t& out) {
    unsigned long long value = 0;
    if (!parseUnsigned(text, 0xFFFFFFFFull, value)) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

bool parseFloat(const std::string& text, float& out) {
    double value = 0.0;
    if (!parseNumber(text, value)) return false;
    out = static_cast<float>(value);
    return true;
}

bool parseCapacity(const std::string& text, int& out, bool& negative) {
    const bool minus = !text.empty() && text[0] == '-';
    unsigned long long value = 0;
    const bool digits = parseUnsigned(minus ? text.substr(1) : text, ~0ull, value);
    negative = minus && digits && value != 0;
    if (!digits || minus || value > static_cast<unsigned long long>(maxCapacity)) return false;
    out = static_cast<int>(value);
    return true;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool known = flag == "--seed" || flag == "--radius" || flag == "--capacity" ||
                           flag == "--spin" || flag == "--drift" || flag == "--advance";
        if (!known) throw BadArgument{"unknown argument '" + flag + "'; " + usage};
        if (i + 1 >= argc) throw BadArgument{flag + " needs a value"};
        const char* value = argv[++i];
        const std::string bad = flag + ": '" + value + "' ";
        if (flag == "--seed") {
            if (!parseSeed(value, o.seed))
                throw BadArgument{bad + "is not a 32-bit unsigned number"};
            o.seeded = true;
        } else if (flag == "--capacity") {
            bool negative = false;
            if (!parseCapacity(value, o.capacity, negative)) {
                throw BadArgument{
                    bad + (negative ? "is negative" : "is not a whole number from 0 to 10000000")};
            }
        } else {
            float number = 0.0f;
            if (!parseFloat(value, number)) throw BadArgument{bad + "is not a finite number"};
            if (flag == "--radius") o.radius = number;
            if (flag == "--spin") o.spinRate = number;
            if (flag == "--drift") o.driftRate = number;
            if (flag == "--advance") {
                if (number < 0.0f) throw BadArgument{bad + "is negative"};
                o.advances.push_back(number);
            }
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const BadArgument& bad) {
        std::fprintf(stderr, "orbivane-cloud: %s\n", bad.message.c_str());
        return 2;
    }

    // The cloud seeds itself from the clock, as the saver's does; a given seed replaces that.
    ParticleCloud cloud;
    if (options.seeded) randomSeed(options.seed);
    cloud.generate(options.radius, options.spinRate, options.driftRate, options.capacity);
    for (float ms : options.advances) cloud.advance(ms);

    std::printf("index,life,radius,angle,elevation,red,green,blue,alpha,drift_rate,spin_scale\n");
    for (int i = 0; i < cloud.particleCount; ++i) {
        const Particle& p = cloud.particles[i];
        std::printf("%d,%s,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\n", i,
                    p.getLifeState() == Live ? "live" : "gone", p.orbit.x, p.orbit.y, p.orbit.z,
                    p.colour.red, p.colour.green, p.colour.blue, p.colour.alpha, p.driftRate,
                    p.spinScale);
    }

    const CloudLayout& l = cloud.layout;
    std::fprintf(stderr,
                 "%d arms, %d bands; tenths: arms %d, bands %d, halo %d; "
                 "%d particles: %d arm, %d band, %d halo\n",
                 l.armCount, l.bandCount, l.armTenths, l.bandTenths, l.haloTenths,
                 cloud.particleCount, l.armParticles, l.bandParticles, l.haloParticles);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
