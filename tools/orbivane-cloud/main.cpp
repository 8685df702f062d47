// orbivane-cloud: generates one disc as the saver does and prints it as CSV,
// for looking at what a seed gives.
#include <cstdio>
#include <string>

#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "host/option_reader.h"
#include "host/standard_output.h"
#include "tools/orbivane-cloud/cloud_arguments.h"

int main(int argc, char** argv) {
    CloudOptions options;
    bool help = false;
    std::string error;
    if (!parseCloudArguments(argc, argv, options, help, error)) {
        std::fprintf(stderr, "orbivane-cloud: %s\n", error.c_str());
        return 2;
    }
    if (help || options.version) {
        std::fputs(help ? cloudUsage : versionLine("orbivane-cloud").c_str(), stdout);
        return finishStandardOutput("orbivane-cloud") ? 0 : 1;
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
    return finishStandardOutput("orbivane-cloud") ? 0 : 1;
}
