// How soon a killed walker's ragdoll falls asleep: game seconds from the killing shot
// until every bone's body sleeps (an awake ragdoll costs a physics step its share).

#include <string>

#include "bench/figures.h"
#include "bench/game_world.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/templates.h"
#include "game/enemies/enemy_take_damage.h"

namespace {

double secondsToSleep(const std::string& data) {
    eng::World world;
    bench::openGameWorld(world, data);
    world.setActiveScene(world.addScene(std::make_unique<eng::Scene>("Yard")));
    auto& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<eng::BoxCollider>().setSize({40, 1, 40});
    eng::Ref<eng::SceneObject> walker = &eng::instantiate(eng::TemplateRef{"enemies/walker"}, {0, 0, 0}, eng::Quat::identity());
    for (int i = 0; i < 25; ++i) world.step();
    walker->getComponent<rotline::Enemy_TakeDamage>()->ProcessDamage(100000);
    double start = eng::Time::time();
    // The body is removed 10 s after death; a ragdoll still awake then counts as 10 s.
    while (walker) {
        bool asleep = true;
        for (auto* body : walker->getComponentsInChildren<eng::Rigidbody>())
            asleep = asleep && (body->isSleeping() || body->isKinematic);
        if (asleep) break;
        world.step();
    }
    return eng::Time::time() - start;
}

// Reported through the manual time: one "millisecond" per game second.
void ragdoll_sleep_s(benchmark::State& state) {
    bench::TempFolder data("bench-ragdoll");
    if (!data.made()) return state.SkipWithError("cannot make a temp folder");
    for (auto _ : state) state.SetIterationTime(secondsToSleep(data.path()) / 1000.0);
    state.SetLabel("s");
    eng::Registry::instance().resetClassState();
}

}  // namespace

FIGURE_MANUAL(ragdoll_sleep_s, benchmark::kMillisecond, 1);
