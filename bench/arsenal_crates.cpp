// Thirty of the levels' crates broken in the same frame, as a barrel going off among a
// stack would: the frame that spawns every crate's pieces and gives every push.

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/figures.h"
#include "bench/game_world.h"
#include "engine/core/registry.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/templates.h"
#include "game/arsenal/breakables.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCrates = 30;

// A floor and three rings of ten crates around the blast, settled on the floor.
struct Yard {
    bench::TempFolder data{"bench-crates"};
    eng::World world;
    std::vector<rotline::crate*> crates;

    Yard() {
        bench::openGameWorld(world, data.path());
        world.setActiveScene(world.addScene(std::make_unique<eng::Scene>("Yard")));
        eng::SceneObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<eng::BoxCollider>().setSize({60, 1, 60});
        for (int i = 0; i < kCrates; ++i) {
            const float angle = static_cast<float>(i % 10) * 0.628f;
            const float ring = 1.5f + 1.3f * static_cast<float>(i / 10);
            eng::SceneObject& o = eng::instantiate(eng::TemplateRef{"props/breakable_crate"},
                                                   {ring * std::cos(angle), 0.5f, ring * std::sin(angle)}, eng::Quat::identity());
            crates.push_back(o.getComponent<rotline::crate>());
        }
        world.runFrames(30);
    }

    int brokenCrates() const {
        int broken = 0;
        for (const auto& root : world.activeScene()->roots()) broken += root->name == "CrateBroken(Clone)";
        return broken;
    }
};

void crates30_ms(benchmark::State& state) {
    for (auto _ : state) {
        Yard yard;
        for (rotline::crate* c : yard.crates) c->Damage(c->hitpoints);
        auto begin = Clock::now();
        yard.world.step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        if (yard.brokenCrates() != kCrates) state.SkipWithError("not every crate broke in the frame");
    }
    eng::Registry::instance().resetClassState();
}

}  // namespace

FIGURE_MANUAL(crates30_ms, benchmark::kMillisecond, 5);
