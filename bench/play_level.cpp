// Level 1 of GamePlay as the player gets it: from the loading scene letting go to the
// first frame of play (navmesh from the cache; its sounds in memory, or as a fresh start
// of the game finds them: made again, or read from the data folder), a frame with 50
// walkers hunting the player, and the memory the game holds in play.

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/figures.h"
#include "bench/play_game.h"
#include "engine/audio/sound_library.h"
#include "engine/core/registry.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::PlayedLevel;

void load_to_play_ms(benchmark::State& state) {
    bench::TempFolder data("bench-play");
    bench::cacheNavmesh(data.path(), 1);
    for (auto _ : state) {
        PlayedLevel game(data.path(), 1);
        auto begin = Clock::now();
        if (!game.play()) state.SkipWithError("GamePlay never reached play");
        std::chrono::duration<double> took = Clock::now() - begin;
        state.SetIterationTime(took.count());
    }
    eng::Registry::instance().resetClassState();
}

// A run of the game's first load of a level: no sound in memory, and in the data folder
// none (cold) or every one the level plays (warm).
void firstLoad(benchmark::State& state, bool soundsKept) {
    bench::TempFolder data("bench-play");
    bench::cacheNavmesh(data.path(), 1);
    if (soundsKept) {
        // Sounds already in memory are not written out, so one load from none fills the folder.
        eng::SoundLibrary::forget();
        PlayedLevel filling(data.path(), 1);
        filling.play();
    }
    for (auto _ : state) {
        if (!soundsKept) std::filesystem::remove_all(std::filesystem::path(data.path()) / "soundcache");
        eng::SoundLibrary::forget();
        PlayedLevel game(data.path(), 1);
        auto begin = Clock::now();
        if (!game.play()) state.SkipWithError("GamePlay never reached play");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    eng::Registry::instance().resetClassState();
}

void load_to_play_cold_ms(benchmark::State& state) { firstLoad(state, false); }
void load_to_play_warm_ms(benchmark::State& state) { firstLoad(state, true); }

void frame50_ms(benchmark::State& state) {
    bench::TempFolder data("bench-play");
    bench::cacheNavmesh(data.path(), 1);
    PlayedLevel game(data.path(), 1);
    if (!game.playOn()) return state.SkipWithError("GamePlay never reached play");
    bench::sturdyPlayer(game.world, 1000000);
    game.crowd("enemies/walker", 50, 25);
    for (int i = 0; i < 100; ++i) game.world.step();  // every agent on its way
    for (auto _ : state) game.world.step();
    state.counters["frame50_enemies"] = game.livingEnemies();
    eng::Registry::instance().resetClassState();
}

// Reported through the manual time: one "millisecond" per megabyte.
void rss_mb(benchmark::State& state) {
    bench::TempFolder data("bench-play");
    PlayedLevel game(data.path(), 1);
    if (!game.playOn()) return state.SkipWithError("GamePlay never reached play");
    bench::sturdyPlayer(game.world, 1000000);
    for (int i = 0; i < 500; ++i) game.world.step();
    for (auto _ : state) state.SetIterationTime(bench::residentMegabytes() / 1000.0);
    state.SetLabel("MB");
    eng::Registry::instance().resetClassState();
}

}  // namespace

FIGURE_MANUAL(load_to_play_ms, benchmark::kMillisecond, 5);
FIGURE_MANUAL(load_to_play_cold_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(load_to_play_warm_ms, benchmark::kMillisecond, 1);
FIGURE(frame50_ms, benchmark::kMillisecond);
FIGURE_MANUAL(rss_mb, benchmark::kMillisecond, 1);
