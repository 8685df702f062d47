// One whole frame as the main loop and paint handler run it, on OSMesa at
// 1920x1080: updateScene by one frame interval, then renderFrame (which waits
// for GL with glFinish).
#include <benchmark/benchmark.h>

#include <chrono>

#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "render/scene.h"
#include "tools/orbivane-snapshot/offscreen.h"

namespace {

void wholeFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    OffscreenContext context;
    if (!context.open(width, height)) {
        state.SkipWithError("cannot create an OSMesa context");
        return;
    }
    heldKeys = HeldKeys{};
    viewAngles = Vector3(startAngleX, 0.0f, 0.0f);
    viewDistance = startDistance;
    regenElapsed = 0.0f;
    randomSeed(7);
    initScene(width, height);
    randomSeed(7);
    // The first frames compile Mesa's shaders and fill its caches: keep them out of the figure.
    for (int i = 0; i < 10; ++i) {
        updateScene(frameInterval);
        renderFrame();
    }

    double totalMs = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        updateScene(frameInterval);
        renderFrame();
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
    }
    // Averaged per frame: milliseconds, and the share of the frame interval they take.
    state.counters["frame_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    state.counters["budget"] = benchmark::Counter(totalMs / static_cast<double>(frameInterval),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["particles"] = theCloud.particleCount;
}
BENCHMARK(wholeFrame)
    ->Name("frame/update_and_render")
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
