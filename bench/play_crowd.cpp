// Level 3 with crowds of walkers hunting a player kept alive, at 1/60 s frames: the
// frame at 100, 200, 400 and 800 walkers, and beside it the bare chase of 800 agents
// (Bullet and DetourCrowd alone) measured in the same run, the floor the game's frame
// is held against.

#include <cmath>
#include <string>

#include "bench/figures.h"
#include "bench/nav_chase.h"
#include "bench/play_game.h"
#include "engine/core/registry.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kSettle = 120, kTimed = 240;

// Each frame of a level 3 run once `walkers` have been on their way for two seconds.
bench::FrameCosts crowdFrames(benchmark::State& state, int walkers) {
    bench::FrameCosts costs;
    bench::TempFolder data("bench-crowd");
    bench::cacheNavmesh(data.path(), 3);
    bench::PlayedLevel game(data.path(), 3, kFrame);
    if (!game.playOn()) {
        state.SkipWithError("GamePlay never reached play");
        return costs;
    }
    bench::sturdyPlayer(game.world, 1000000);
    game.crowd("enemies/walker", walkers, 34);
    for (int i = 0; i < kSettle; ++i) game.world.step();
    for (int i = 0; i < kTimed; ++i) {
        auto begin = std::chrono::steady_clock::now();
        game.world.step();
        costs.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["frame" + std::to_string(walkers) + "_enemies"] = game.livingEnemies();
    eng::Registry::instance().resetClassState();
    return costs;
}

// Each repetition's median so far, for the figures of the cases that follow: they are
// held against the median of those, not against whichever repetition came last.
bench::FrameCosts ours100, ours800;
double medianOf(const bench::FrameCosts& c) { return c.ms.empty() ? 0 : c.median(); }

void crowd(benchmark::State& state, int walkers, bench::FrameCosts* medians) {
    for (auto _ : state) {
        bench::FrameCosts costs = crowdFrames(state, walkers);
        if (costs.ms.empty()) return;
        if (medians) medians->ms.push_back(costs.median());
        state.SetIterationTime(costs.median() / 1e3);
        if (walkers == 800) {
            state.counters["frame800_p95_ms"] = costs.p95();
            state.counters["frame_growth_exponent"] = std::log(medianOf(ours800) / medianOf(ours100)) / std::log(8.0);
        }
    }
}

void frame100_ms(benchmark::State& state) { crowd(state, 100, &ours100); }
void frame200_ms(benchmark::State& state) { crowd(state, 200, nullptr); }
void frame400_ms(benchmark::State& state) { crowd(state, 400, nullptr); }
void frame800_ms(benchmark::State& state) { crowd(state, 800, &ours800); }

void frame800_floor_ms(benchmark::State& state) {
    for (auto _ : state) {
        double floor = bench::runChase<bench::FloorChase>(800).median();
        state.SetIterationTime(floor / 1e3);
        state.counters["frame800_over_floor"] = medianOf(ours800) / floor;
    }
}

}  // namespace

FIGURE_MANUAL(frame100_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(frame200_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(frame400_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(frame800_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(frame800_floor_ms, benchmark::kMillisecond, 1);
