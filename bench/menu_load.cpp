// The main menu: from the scene load to its first frame, in a fresh world each time
// (templates read again, as at a cold start); and reading a cross-promotion feed.

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "bench/figures.h"
#include "bench/game_world.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/pop_records.h"

namespace {

void menu_load_ms(benchmark::State& state) {
    bench::TempFolder folder("bench-menu");
    if (!folder.made()) return state.SkipWithError("cannot make a temp folder");
    for (auto _ : state) {
        eng::World world;
        bench::openGameWorld(world, folder.path());
        auto begin = std::chrono::steady_clock::now();
        if (!eng::Scenes::loadNow("MainMenu")) state.SkipWithError("MainMenu did not load");
        world.step();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count());
    }
    eng::Registry::instance().resetClassState();
}

std::string feedOf(int entries) {
    nlohmann::json feed = nlohmann::json::array();
    for (int i = 0; i < entries; ++i)
        feed.push_back({{"Id", i},
                        {"Sort", i},
                        {"GameName", "Game " + std::to_string(i)},
                        {"PlayStoreLink", "market://details?id=com.brantlowgames.game" + std::to_string(i)},
                        {"Image", "http://promo.brantlowgames.com/img/" + std::to_string(i) + ".png"},
                        {"Active", i % 2 == 0},
                        {"Clicks", i * 7},
                        {"Bundles",
                         {{{"Id", 1}, {"BundleName", "com.brantlowgames.rotline"}, {"GameName", "Rotline"}},
                          {{"Id", 2}, {"BundleName", "com.brantlowgames.other"}, {"GameName", "Other"}}}}});
    return feed.dump();
}

void feed1000_ms(benchmark::State& state) {
    const std::string body = feedOf(1000);
    for (auto _ : state) benchmark::DoNotOptimize(rotline::readFeed(body).pops.size());
}

}  // namespace

FIGURE_MANUAL(menu_load_ms, benchmark::kMillisecond, 20);
FIGURE(feed1000_ms, benchmark::kMillisecond);
