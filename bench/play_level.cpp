// Level 1 of GamePlay as the player gets it: from the loading scene letting go to the
// first frame of play (navmesh from the cache), a frame with 50 walkers or 200 of the
// cheap stress walkers hunting the player, and the memory the game holds in play.

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/figures.h"
#include "bench/game_world.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/scene_query.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/templates.h"
#include "game/enemies/enemy_health.h"
#include "game/player/playercontroller.h"
#include "game/progress/preferences.h"

namespace {

using Clock = std::chrono::steady_clock;

// A world as the app makes one, with the saved level 1, a sturdy player and its cache.
struct Game {
    eng::World world;

    explicit Game(const std::string& data) {
        bench::openGameWorld(world, data);
        world.service<eng::Navigation>().setCacheFolder(std::filesystem::path(data) / "navcache");
        rotline::Preferences::Instance().Level(1);
        rotline::Preferences::Instance().TotalAmmo(500);
    }

    bool playing() const {
        return rotline::playercontroller::instance && rotline::playercontroller::instance->object().activeInHierarchy();
    }

    // Loads GamePlay and steps until the first frame of play; false if it never comes.
    bool play() {
        eng::Scenes::load("GamePlay");
        for (int i = 0; i < 50 && !playing(); ++i) world.step();
        return playing();
    }

    int livingEnemies() const {
        int n = 0;
        for (auto* h : eng::enabledInScenes<rotline::Enemy_Health>(world)) n += !h->dead;
        return n;
    }

    // Tops the level up to `count` living enemies of `kind`, on a ring round the street.
    void crowd(const std::string& kind, int count) {
        for (int i = 0; i < 5; ++i) world.step();  // the spawners have filled the level
        int missing = count - livingEnemies();
        for (int i = 0; i < missing; ++i) {
            float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(missing);
            eng::Vec3 at{12 + 14 * std::cos(angle), 0, 10 * std::sin(angle)};
            eng::instantiate(eng::TemplateRef{kind}, at, eng::Quat::identity());
        }
        world.step();
    }
};

void cachedNavmesh(const std::string& data) {
    Game warm(data);
    warm.play();
}

void load_to_play_ms(benchmark::State& state) {
    bench::TempFolder data("bench-play");
    cachedNavmesh(data.path());
    for (auto _ : state) {
        Game game(data.path());
        auto begin = Clock::now();
        if (!game.play()) state.SkipWithError("GamePlay never reached play");
        std::chrono::duration<double> took = Clock::now() - begin;
        state.SetIterationTime(took.count());
    }
    eng::Registry::instance().resetClassState();
}

void crowdFrame(benchmark::State& state, const std::string& kind, int enemies) {
    bench::TempFolder data("bench-play");
    cachedNavmesh(data.path());
    Game game(data.path());
    if (!game.play()) {
        state.SkipWithError("GamePlay never reached play");
        return;
    }
    bench::sturdyPlayer(game.world, 1000000);
    game.crowd(kind, enemies);
    for (int i = 0; i < 100; ++i) game.world.step();  // every agent on its way
    for (auto _ : state) game.world.step();
    state.counters[kind == "enemies/walker" ? "frame50_enemies" : "frame200_enemies"] = game.livingEnemies();
    eng::Registry::instance().resetClassState();
}

void frame50_ms(benchmark::State& state) { crowdFrame(state, "enemies/walker", 50); }
void frame200_ms(benchmark::State& state) { crowdFrame(state, "enemies/stress", 200); }

// Reported through the manual time: one "millisecond" per megabyte.
void rss_mb(benchmark::State& state) {
    bench::TempFolder data("bench-play");
    Game game(data.path());
    if (!game.play()) {
        state.SkipWithError("GamePlay never reached play");
        return;
    }
    bench::sturdyPlayer(game.world, 1000000);
    for (int i = 0; i < 500; ++i) game.world.step();
    for (auto _ : state) state.SetIterationTime(bench::residentMegabytes() / 1000.0);
    state.SetLabel("MB");
    eng::Registry::instance().resetClassState();
}

}  // namespace

FIGURE_MANUAL(load_to_play_ms, benchmark::kMillisecond, 5);
FIGURE(frame50_ms, benchmark::kMillisecond);
FIGURE(frame200_ms, benchmark::kMillisecond);
FIGURE_MANUAL(rss_mb, benchmark::kMillisecond, 1);
