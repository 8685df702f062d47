// The CPU's part of the reduced glows: the cores' colours worked out for the
// start view's disc, at each size that reduces (bench/core-light-x87 runs the
// same beside the 32-bit Windows build's).
#include <benchmark/benchmark.h>

#include "bench/start_view_quads.h"
#include "cloud/core_light.h"
#include "cloud/sprite_look.h"
#include "offscreen/context.h"

namespace {

void coreLight(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    // A context for the camera's GL calls to go to.
    OffscreenContext context;
    if (!context.open(64, 64)) {
        state.SkipWithError("cannot create an OSMesa context");
        return;
    }
    ParticleCloud cloud;
    const int built = buildStartViewQuads(cloud, width, height);
    SpriteVertex* vertices = cloud.sprites.builtVertices();
    CoreLight light;
    if (!light.reserve(cloud.sprites.room())) {
        state.SkipWithError("no room");
        return;
    }
    for (auto _ : state) {
        light.apply(vertices, vertices + cloud.sprites.coreStart(), built, width, height,
                    viewScale(width));
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = built;
}
BENCHMARK(coreLight)
    ->Name("glows/core_light")
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
