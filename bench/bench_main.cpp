// Runs the benchmarks and, after each frame figure, says what share of the
// 22.2 ms frame interval it takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ostream>

#include "render/scene.h"

namespace {

// Prints the library's usual console rows first, then a budget line for each successful run that
// carries a frame_ms counter; a benchmark opts in by setting that counter.
class BudgetReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("frame_ms");
            if (found == run.counters.end() || run.error_occurred) continue;
            // With repetitions, spread rows such as stddev carry frame_ms too, but a spread is no
            // frame time to hold against the budget.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean" &&
                run.aggregate_name != "median") {
                continue;
            }
            // With a 22.2 ms interval, 5.55 ms prints as 25.0%.
            const double ms = found->second.value;
            char line[200];
            std::snprintf(
                line, sizeof line, "%s: %.2f ms per frame = %.1f%% of the %.1f ms frame budget\n",
                run.benchmark_name().c_str(), ms, 100.0 * ms / static_cast<double>(frameInterval),
                static_cast<double>(frameInterval));
            GetOutputStream() << line << std::flush;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; one left over ends the program before any
    // benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
