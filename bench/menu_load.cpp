// The main menu: from the scene load to its first frame, in a fresh world each time
// (templates read again, as at a cold start); and reading a cross-promotion feed.
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "bench/figures.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/platform/standard_services.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_service.h"
#include "game/ads/pop_records.h"
#include "game/register.h"

namespace {

void menu_load_ms(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "bench-menu-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a temp folder");
        return;
    }
    rotline::registerGameComponents(eng::Registry::instance());
    for (auto _ : state) {
        eng::Registry::instance().resetClassState();
        eng::World world;
        world.clock().setDeterministic(0.02);
        eng::installStandardServices(world);
        world.service<eng::Settings>().open(folder);
        auto begin = std::chrono::steady_clock::now();
        if (!eng::Scenes::loadNow("MainMenu")) state.SkipWithError("MainMenu did not load");
        world.step();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count());
    }
    eng::Registry::instance().resetClassState();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

std::string feedOf(int entries) {
    nlohmann::json feed = nlohmann::json::array();
    for (int i = 0; i < entries; ++i)
        feed.push_back({{"Id", i}, {"Sort", i}, {"GameName", "Game " + std::to_string(i)},
                        {"PlayStoreLink", "market://details?id=com.brantlowgames.game" + std::to_string(i)},
                        {"Image", "http://promo.brantlowgames.com/img/" + std::to_string(i) + ".png"}, {"Active", i % 2 == 0},
                        {"Clicks", i * 7},
                        {"Bundles", {{{"Id", 1}, {"BundleName", "com.brantlowgames.rotline"}, {"GameName", "Rotline"}},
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
