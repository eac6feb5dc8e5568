// How soon a killed walker's ragdoll falls asleep: game seconds from the killing shot
// until every bone's body sleeps (an awake ragdoll costs a physics step its share).
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/figures.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/standard_services.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/templates.h"
#include "engine/store/settings_service.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/register.h"

namespace {

double secondsToSleep(const std::string& data) {
    eng::Registry::instance().resetClassState();
    eng::World world;
    world.clock().setDeterministic(0.02);
    eng::installStandardServices(world);
    world.service<eng::Settings>().open(data);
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
        for (auto* body : walker->getComponentsInChildren<eng::Rigidbody>()) asleep = asleep && (body->isSleeping() || body->isKinematic);
        if (asleep) break;
        world.step();
    }
    return eng::Time::time() - start;
}

// Reported through the manual time: one "millisecond" per game second.
void ragdoll_sleep_s(benchmark::State& state) {
    rotline::registerGameComponents(eng::Registry::instance());
    std::string data = (std::filesystem::temp_directory_path() / "bench-ragdoll-XXXXXX").string();
    if (!mkdtemp(data.data())) return state.SkipWithError("cannot make a temp folder");
    for (auto _ : state) state.SetIterationTime(secondsToSleep(data) / 1000.0);
    state.SetLabel("s");
    eng::Registry::instance().resetClassState();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

}  // namespace

FIGURE_MANUAL(ragdoll_sleep_s, benchmark::kMillisecond, 1);
