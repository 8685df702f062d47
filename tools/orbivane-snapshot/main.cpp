// Renders the saver's scene offscreen with OSMesa and writes it as a PNG.
// It runs what a run of the saver runs: the global objects were built before
// main (theCloud seeding from the clock), then initScene, updates of one frame
// interval each, and one frame drawn and finished. --seed stands in for both clock seeds.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "host/option_reader.h"
#include "host/standard_output.h"
#include "offscreen/context.h"
#include "render/scene.h"
#include "render/scene_input.h"
#include "render/scene_replay.h"
#include "tools/orbivane-snapshot/png_file.h"
#include "tools/orbivane-snapshot/snapshot_arguments.h"

int main(int argc, char** argv) {
    SnapshotOptions options;
    bool help = false;
    std::string error;
    if (!parseSnapshotArguments(argc, argv, options, help, error)) {
        std::fprintf(stderr, "orbivane-snapshot: %s\n", error.c_str());
        return 2;
    }
    if (help || options.version) {
        std::fputs(help ? snapshotUsage : versionLine("orbivane-snapshot").c_str(), stdout);
        return finishStandardOutput("orbivane-snapshot") ? 0 : 1;
    }

    OffscreenContext context;
    if (!context.open(options.width, options.height)) {
        std::fprintf(stderr, "orbivane-snapshot: cannot create an OSMesa context of %dx%d\n",
                     options.width, options.height);
        return 1;
    }
    if (options.seeded)
        initSceneSeeded(options.width, options.height, options.seed);
    else
        initScene(options.width, options.height);
    advanceSceneBy(options.timeMs);

    if (options.anglesGiven) sceneSetViewAngles(options.angles);
    if (options.distanceGiven) sceneSetViewDistance(options.distance);
    drawScene();
    glFinish();

    if (!writePng(options.output, options.width, options.height, context.rgbTopDown(), error)) {
        std::fprintf(stderr, "orbivane-snapshot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
