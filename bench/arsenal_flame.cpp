// The flamethrower burning into a crowd of fifty: the frame of its flame, whose particles
// each look for what they hit and hurt it, among fifty bodies standing in the way.

#include <chrono>
#include <memory>
#include <vector>

#include "bench/figures.h"
#include "bench/game_world.h"
#include "engine/core/registry.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/particle_system.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/templates.h"
#include "game/arsenal/flamethrower.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBodies = 50;

// The shipped flamethrower's flame, alight, aimed along +z into ten rows of five bodies.
struct Street {
    bench::TempFolder data{"bench-flame"};
    eng::World world;
    eng::ParticleSystem* flame = nullptr;

    Street() {
        bench::openGameWorld(world, data.path());
        world.setActiveScene(world.addScene(std::make_unique<eng::Scene>("Street")));
        eng::SceneObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<eng::BoxCollider>().setSize({60, 1, 60});
        for (int i = 0; i < kBodies; ++i) {
            eng::SceneObject& body = world.createObject("Body");
            body.tag = "flesh";
            body.transform().setPosition({static_cast<float>(i % 5) - 2.f, 1, 2.f + 0.6f * static_cast<float>(i / 5)});
            body.addComponent<eng::CapsuleCollider>();
        }
        std::vector<std::string> problems;
        const eng::SceneObject* gun = world.service<eng::Templates>().prototype("weapons/guns/flamethrower", problems);
        const eng::Transform* flames = gun ? gun->transform().find("Model") : nullptr;
        flames = flames ? flames->find("Pose") : nullptr;
        flames = flames ? flames->find("Flames") : nullptr;
        if (!flames) return;
        eng::SceneObject& burning = eng::instantiate(flames->object());
        burning.transform().setPosition({0, 1.2f, 0});
        for (eng::ParticleSystem* system : burning.getComponentsInChildren<eng::ParticleSystem>(true))
            system->emissionRate = rotline::flamethrower::kFlameEmission;
        flame = burning.getComponent<eng::ParticleSystem>();
        world.runFrames(100);  // two seconds of burning: the flame at its full length
    }
};

void flame_frame_ms(benchmark::State& state) {
    Street street;
    if (!street.flame || !street.flame->collision) {
        state.SkipWithError("the flamethrower's flame does not collide");
        return;
    }
    for (auto _ : state) {
        auto begin = Clock::now();
        street.world.step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    if (street.flame->particles().empty()) state.SkipWithError("the flame went out");
    for (const eng::Particle& p : street.flame->particles())
        if (p.position.z > 2.5f) state.SkipWithError("the flame passes through the crowd");
    eng::Registry::instance().resetClassState();
}

}  // namespace

FIGURE_MANUAL(flame_frame_ms, benchmark::kMillisecond, 200);
