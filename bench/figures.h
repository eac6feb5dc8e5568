#pragma once
// Runs the Google Benchmark cases of one program and prints each median as
// "figure NAME VALUE UNIT". A case's name is its figure name; its time unit is the
// figure's unit. User counters become figures of their own, named after the counter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace bench {

class FigureReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            std::string name = run.run_name.function_name;
            // A case may name a unit of its own (state.SetLabel): its time per iteration in those terms.
            std::string unit = run.report_label.empty() ? benchmark::GetTimeUnitString(run.time_unit) : run.report_label;
            std::printf("figure %s %.3f %s\n", name.c_str(), run.GetAdjustedRealTime(), unit.c_str());
            for (const auto& [counter, value] : run.counters)
                std::printf("figure %s %.3f count\n", counter.c_str(), static_cast<double>(value));
        }
        std::fflush(stdout);
    }
};

inline int runFigures(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench

// Every case reports its median over these repetitions.
#define FIGURE(fn, unit) BENCHMARK(fn)->Unit(unit)->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()
// For cases that time each iteration themselves (state.SetIterationTime).
#define FIGURE_MANUAL(fn, unit, iterations) \
    BENCHMARK(fn)->Unit(unit)->Repetitions(7)->ReportAggregatesOnly(true)->UseManualTime()->Iterations(iterations)
