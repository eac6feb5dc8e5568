// The minigun in level 1 against a crowd of 100 chasing walkers: what one hit-scan shot
// costs (ray, damage, blood, mark, sound), averaged over a burst, and how much a frame
// grows while it fires twenty rounds a second.

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/figures.h"
#include "bench/play_game.h"
#include "engine/core/registry.h"
#include "engine/core/scene_query.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/manual_input.h"
#include "engine/nav/navigation.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/templates.h"
#include "game/arsenal/minigun.h"
#include "game/enemies/enemy_health.h"
#include "game/player/playercontroller.h"
#include "game/progress/preferences.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCrowd = 100;
constexpr int kBurst = 60;

struct Arena {
    bench::TempFolder data{"bench-arsenal"};
    eng::World world;
    eng::ManualInput* trigger = nullptr;  // the fire button
    rotline::minigun* gun = nullptr;

    bool open() {
        bench::openGameWorld(world, data.path());
        world.service<eng::Navigation>().setCacheFolder(std::filesystem::path(data.path()) / "navcache");
        auto& prefs = rotline::Preferences::Instance();
        prefs.Level(1);
        prefs.TotalAmmo(100000);
        prefs.EquipWeaponId("weapon13");
        auto source = std::make_unique<eng::ManualInput>();
        trigger = source.get();
        world.service<eng::Input>().addSource(std::move(source));
        eng::Scenes::load("GamePlay");
        for (int i = 0; i < 100 && !(gun && gun->object().activeInHierarchy()); ++i) {
            world.step();
            if (!gun) {
                auto guns = eng::enabledInScenes<rotline::minigun>(world);
                if (!guns.empty()) gun = guns.front();
            }
        }
        if (!gun || !bench::closeBriefing(world)) return false;
        bench::sturdyPlayer(world, 100000000);
        crowdAhead();
        for (int i = 0; i < 60; ++i) world.step();  // every agent on its way, the gun ready
        return true;
    }

    // Walkers in a block 6 to 18 m down the gun's line of fire; they do not fall, so the
    // crowd stays 100 strong.
    void crowdAhead() {
        eng::Vec3 forward = rotline::playercontroller::instance->mycamera->forward();
        forward.y = 0;
        forward = forward.normalized();
        const eng::Vec3 right{forward.z, 0, -forward.x};
        const eng::Vec3 at = rotline::playercontroller::instance->transform().position();
        for (int i = 0; i < kCrowd; ++i) {
            const float across = static_cast<float>(i % 10) - 4.5f;
            const float along = 6 + 1.2f * static_cast<float>(i / 10);
            eng::instantiate(eng::TemplateRef{"enemies/walker"}, at + forward * along + right * (0.9f * across),
                             eng::Quat::identity());
        }
        world.step();
        for (auto* h : eng::enabledInScenes<rotline::Enemy_Health>(world)) h->EnemyHealth = 100000000;
    }
};

// Each iteration is one shot of the minigun's own fire step, its fire clip cut short so
// the next round may follow at once.
void shot_us(benchmark::State& state) {
    Arena arena;
    if (!arena.open()) {
        state.SkipWithError("the minigun never came into the player's hands");
        return;
    }
    rotline::minigun& gun = *arena.gun;
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < kBurst; ++i) {
            gun.myanimation->stop();
            gun.currentammo = 100;
            auto begin = Clock::now();
            gun.fire();
            total += std::chrono::duration<double>(Clock::now() - begin).count();
        }
        arena.world.step();  // tracers, marks and blood live their lives
        state.SetIterationTime(total / kBurst);
    }
    eng::Registry::instance().resetClassState();
}

double frameSeconds(Arena& arena, int frames) {
    auto begin = Clock::now();
    for (int i = 0; i < frames; ++i) arena.world.step();
    return std::chrono::duration<double>(Clock::now() - begin).count() / frames;
}

// A frame while the minigun fires twenty rounds a second over a frame without firing;
// through the manual time, one "second" per unit of ratio.
void minigun_frame_ratio(benchmark::State& state) {
    Arena arena;
    if (!arena.open()) {
        state.SkipWithError("the minigun never came into the player's hands");
        return;
    }
    for (auto _ : state) {
        arena.trigger->release("Fire1");
        for (int i = 0; i < 60; ++i) arena.world.step();  // spun down
        const double quiet = frameSeconds(arena, 100);
        arena.trigger->hold("Fire1");
        for (int i = 0; i < 60; ++i) arena.world.step();  // spun up and firing
        const int before = arena.gun->currentammo;
        const double firing = frameSeconds(arena, 100);
        if (arena.gun->currentammo == before) state.SkipWithError("the minigun did not fire");
        state.SetIterationTime(firing / quiet);
    }
    state.SetLabel("ratio");
    eng::Registry::instance().resetClassState();
}

}  // namespace

FIGURE_MANUAL(shot_us, benchmark::kMicrosecond, 5);
FIGURE_MANUAL(minigun_frame_ratio, benchmark::kSecond, 3);
