// The main menu: from the scene load to its first frame, in a fresh world each time
// (templates read again, as at a cold start); the stills of the shop's weapons, one after
// another (the work its workers share); opening its settings page; and reading a
// cross-promotion feed.

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "bench/figures.h"
#include "bench/game_world.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/templates.h"
#include "engine/ui/ui_taps.h"
#include "game/ads/pop_records.h"
#include "game/menus/model_stills.h"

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

void weapon_stills_ms(benchmark::State& state) {
    bench::TempFolder folder("bench-stills");
    if (!folder.made()) return state.SkipWithError("cannot make a temp folder");
    eng::World world;
    bench::openGameWorld(world, folder.path());
    if (!eng::Scenes::loadNow("MainMenu")) return state.SkipWithError("MainMenu did not load");
    auto* pictures = world.find("/ModelStills")->getComponent<rotline::ModelStills>();
    std::vector<std::vector<eng::StillPart>> models;
    for (const std::string& name : pictures->templates) {
        std::vector<std::string> problems;
        const eng::SceneObject* prototype = world.service<eng::Templates>().prototype(name, problems);
        if (!prototype) return state.SkipWithError(("no template " + name).c_str());
        models.push_back(rotline::modelParts(*prototype, pictures->leaveOut));
    }
    const eng::StillView view{pictures->width, pictures->height, pictures->yaw, pictures->pitch};
    for (auto _ : state)
        for (const auto& parts : models) benchmark::DoNotOptimize(eng::drawStill(parts, view).rgba.data());
    eng::Registry::instance().resetClassState();
}

// From the tap on the main menu's settings button to the end of the first frame that shows
// the page: the frame's step and the painting of the interface it hands the renderer (a
// headless world paints nothing of itself). Its back button closes it, untimed, between taps.
void settings_open_ms(benchmark::State& state) {
    bench::TempFolder folder("bench-settings");
    if (!folder.made()) return state.SkipWithError("cannot make a temp folder");
    eng::World world;
    bench::openGameWorld(world, folder.path());
    if (!eng::Scenes::loadNow("MainMenu")) return state.SkipWithError("MainMenu did not load");
    for (int i = 0; i < 10; ++i) world.step();
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        if (!eng::ui::tapButton(world, "/Canvas/MainMenu/Settings")) return state.SkipWithError("no settings button");
        world.step();
        benchmark::DoNotOptimize(world.service<eng::Renderer>().buildFlat());
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count());
        if (!world.find("/Canvas/SettingsPage")->activeInHierarchy()) return state.SkipWithError("the page did not open");
        eng::ui::tapButton(world, "/Canvas/SettingsPage/Card/Back");
        world.step();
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
FIGURE(weapon_stills_ms, benchmark::kMillisecond);
FIGURE(feed1000_ms, benchmark::kMillisecond);
FIGURE_MANUAL(settings_open_ms, benchmark::kMillisecond, 20);
