// One whole frame as the main loop and paint handler run it, on OSMesa:
// updateScene by one frame interval, then the frame drawn and waited for with
// glFinish, as renderFrame does. One 1920x1080 monitor, and two side by side
// in one window. Beside it, in the same run, the same frames drawn the old
// way, one Particle::draw() per particle, so the two are measured under the
// same load on the machine.
// And the sprite frame alone at 720, 768, 1080, 1440 and 2160 lines of 16:9,
// whose look scales with the width: its cost per screen pixel, and the CPU's
// share of it (building the quads), which should not grow with the scale.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "cloud/particle_cloud.h"
#include "cloud/sprite_batch.h"
#include "cloud/sprite_look.h"
#include "core/random.h"
#include "offscreen/context.h"
#include "render/camera.h"
#include "render/scene.h"
#include "render/scene_input.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// The process's CPU time since `begin` (Mesa's threads included).
double cpuMsSince(std::clock_t begin) {
    return 1000.0 * static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
}

// The frame as the Windows host has it drawn, presenting aside: drawn, then
// waited for.
void renderSprites() {
    drawScene();
    glFinish();
}

// The same frame with each particle's own point calls instead of the sprites.
void renderPerParticle(int width, int height) {
    beginSceneView(width, height);
    for (int i = 0; i < theCloud.particleCount; ++i) theCloud.particles[i].draw();
    glFinish();
}

// A context at the start view with seed 7's disc, one view per monitor side
// by side, past Mesa's first frames (shader compiles and cache fills stay out
// of the figures).
bool startScene(benchmark::State& state, OffscreenContext& context) {
    const int monitorWidth = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int monitors = static_cast<int>(state.range(2));
    const int width = monitorWidth * monitors;
    if (!context.open(width, height)) {
        state.SkipWithError("cannot create an OSMesa context");
        return false;
    }
    sceneReset();
    if (monitors > 1) {
        ScreenLayout layout;
        layout.windowHeight = height;
        for (int i = 0; i < monitors; ++i)
            layout.views[layout.viewCount++] =
                ScreenRect{i * monitorWidth, 0, monitorWidth, height};
        sceneSetViews(layout);
    }
    randomSeed(7);
    initScene(width, height);
    randomSeed(7);
    for (int i = 0; i < 10; ++i) {
        updateScene(frameInterval);
        renderSprites();
        renderPerParticle(width, height);
    }
    return true;
}

// Each iteration runs `before`, then draws the same state both ways, in turn
// first (draw(0) then draw(1), then the other way round), so both see the
// same load on the machine: wall and CPU time apiece per frame, as
// NAME_ms and NAME_cpu_ms of each way's name, and their ratios (way 0 over 1).
template <class Before, class Draw>
void timeBothWays(benchmark::State& state, const char* const (&names)[2], Before before,
                  Draw draw) {
    double wall[2] = {0.0, 0.0};
    double cpu[2] = {0.0, 0.0};
    int frame = 0;
    for (auto _ : state) {
        before();
        for (int k = 0; k < 2; ++k) {
            const int way = (frame + k) % 2;
            const std::clock_t cpuBegin = std::clock();
            const auto begin = Clock::now();
            draw(way);
            wall[way] += msSince(begin);
            cpu[way] += cpuMsSince(cpuBegin);
        }
        ++frame;
    }
    const auto perFrame = benchmark::Counter::kAvgIterations;
    for (int way = 0; way < 2; ++way) {
        const std::string name = names[way];
        state.counters[name + "_ms"] = benchmark::Counter(wall[way], perFrame);
        state.counters[name + "_cpu_ms"] = benchmark::Counter(cpu[way], perFrame);
    }
    state.counters["wall_ratio"] = wall[1] > 0.0 ? wall[0] / wall[1] : 0.0;
    state.counters["cpu_ratio"] = cpu[1] > 0.0 ? cpu[0] / cpu[1] : 0.0;
}

void wholeFrame(benchmark::State& state) {
    OffscreenContext context;
    if (!startScene(state, context)) return;
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        updateScene(frameInterval);
        renderSprites();
        totalMs += msSince(begin);
    }
    // Averaged per frame: milliseconds, and the share of the frame interval they take.
    state.counters["frame_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    state.counters["budget"] = benchmark::Counter(totalMs / static_cast<double>(frameInterval),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["particles"] = theCloud.particleCount;
    sceneReset();
}
BENCHMARK(wholeFrame)
    ->Name("frame/update_and_render")
    ->ArgNames({"width", "height", "monitors"})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Each iteration advances once and draws that state both ways: the sprites,
// then one draw per particle, or the other way round.
void spritesBesidePerParticle(benchmark::State& state) {
    OffscreenContext context;
    if (!startScene(state, context)) return;
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    timeBothWays(
        state, {"sprite", "point"}, [] { updateScene(frameInterval); },
        [&](int way) {
            if (way == 0) {
                renderSprites();
            } else {
                renderPerParticle(width, height);
            }
        });
}
BENCHMARK(spritesBesidePerParticle)
    ->Name("frame/sprites_beside_per_particle")
    ->ArgNames({"width", "height", "monitors"})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The sprite frame at the start view, without updates between frames, so every
// height draws the same state: the clear, the sprites and glFinish.
void spriteFrameByHeight(benchmark::State& state) {
    OffscreenContext context;
    if (!startScene(state, context)) return;
    const double pixels = static_cast<double>(state.range(0)) * static_cast<double>(state.range(1));
    double totalMs = 0.0;
    double cpuMs = 0.0;
    for (auto _ : state) {
        const std::clock_t cpuBegin = std::clock();
        const auto begin = Clock::now();
        renderSprites();
        totalMs += msSince(begin);
        cpuMs += cpuMsSince(cpuBegin);
    }
    // Wall time, and the process's CPU time (Mesa's threads included), which
    // holds better while other work shares the machine.
    const auto perFrame = benchmark::Counter::kAvgIterations;
    state.counters["frame_ms"] = benchmark::Counter(totalMs, perFrame);
    state.counters["ns_per_pixel"] = benchmark::Counter(totalMs * 1e6 / pixels, perFrame);
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, perFrame);
    state.counters["cpu_ns_per_pixel"] = benchmark::Counter(cpuMs * 1e6 / pixels, perFrame);
    state.counters["k"] = viewScale(static_cast<int>(state.range(0)));
}
BENCHMARK(spriteFrameByHeight)
    ->Name("frame/sprites_by_height")
    ->ArgNames({"width", "height", "monitors"})
    ->Args({1280, 720, 1})
    ->Args({1365, 768, 1})
    ->Args({1920, 1080, 1})
    ->Args({2560, 1440, 1})
    ->Args({3840, 2160, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The sprite frame with its glows reduced beside the same frame drawn
// directly, both ways each iteration.
void reducedBesideDirect(benchmark::State& state) {
    OffscreenContext context;
    if (!startScene(state, context)) return;
    timeBothWays(
        state, {"reduced", "direct"}, [] {},
        [](int way) {
            sceneReduceGlows(way == 0);
            renderSprites();
        });
    sceneReduceGlows(true);
}
BENCHMARK(reducedBesideDirect)
    ->Name("frame/reduced_beside_direct")
    ->ArgNames({"width", "height", "monitors"})
    ->Args({1920, 1080, 1})
    ->Args({2560, 1440, 1})
    ->Args({3840, 2160, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The CPU's part of a sprite frame: building the quads of the same state in a
// view of each height, with no GL call.
void spriteBuildByHeight(benchmark::State& state) {
    OffscreenContext context;
    if (!startScene(state, context)) return;
    beginSceneView(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const SpriteView view = theCamera.view();
    int vertices = 0;
    for (auto _ : state) {
        vertices = theCloud.sprites.build(theCloud.particles, theCloud.particleCount, view);
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = vertices;
}
BENCHMARK(spriteBuildByHeight)
    ->Name("sprites/build_by_height")
    ->ArgNames({"width", "height", "monitors"})
    ->Args({1365, 768, 1})
    ->Args({3840, 2160, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
