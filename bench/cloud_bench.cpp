// The cloud's per-frame and per-disc work, without drawing.
#include <benchmark/benchmark.h>

#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "render/scene.h"

namespace {

constexpr float discRadius = 50.0f;
constexpr float rate = 0.005f;
constexpr int capacity = 2000;

// Fills the cloud to all 2000 particles (most seeds do; the rest fall a few short).
void generateFull(ParticleCloud& cloud, std::uint32_t& seed) {
    do {
        randomSeed(seed++);
        cloud.generate(discRadius, rate, rate, capacity);
    } while (cloud.particleCount != capacity);
}

// One update's advance of a full disc by one frame interval. Particles near
// the axis go out as time passes, so a fresh disc replaces it every 100 frames
// (2.2 s of animation), outside the timing.
void advanceFullCloud(benchmark::State& state) {
    ParticleCloud cloud;
    std::uint32_t seed = 1;
    generateFull(cloud, seed);
    int frames = 0;
    for (auto _ : state) {
        cloud.advance(frameInterval);
        benchmark::DoNotOptimize(cloud.particles);
        benchmark::ClobberMemory();
        if (++frames == 100) {
            state.PauseTiming();
            generateFull(cloud, seed);
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * capacity);
    state.counters["particles"] = capacity;
}
BENCHMARK(advanceFullCloud)->Name("cloud/advance_2000");

// A whole new disc, array allocation included, as every regeneration does.
void generateCloud(benchmark::State& state) {
    ParticleCloud cloud;
    randomSeed(1);
    for (auto _ : state) {
        cloud.generate(discRadius, rate, rate, capacity);
        benchmark::DoNotOptimize(cloud.particles);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = cloud.particleCount;
}
BENCHMARK(generateCloud)->Name("cloud/generate_2000");

}  // namespace
