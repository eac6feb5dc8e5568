// Cloning a 50-object template with 100 components, references re-pointed.
#include "bench/figures.h"
#include "engine/core/describe.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"

namespace {

// The reference to root is what a clone has to re-point at its own root; the string adds a member
// that cannot be copied as plain bytes.
struct Part : eng::Component {
    float health = 100;
    std::string label = "part";
    eng::Ref<eng::SceneObject> root;
    static void describe(eng::Describe<Part>& d) {
        d.field("health", &Part::health).field("label", &Part::label).field("root", &Part::root);
    }
};

struct Marker : eng::Component {
    eng::Vec3 offset;
    bool flag = true;
    static void describe(eng::Describe<Marker>& d) { d.field("offset", &Marker::offset).field("flag", &Marker::flag); }
};

// 50 objects (a root, 7 limbs of 7 bones), two components each, outside any scene.
std::unique_ptr<eng::SceneObject> buildPrototype() {
    auto root = std::make_unique<eng::SceneObject>("Enemy");
    std::vector<eng::SceneObject*> all{root.get()};
    for (int limb = 0; limb < 7; ++limb) {
        // Each bone hangs under the one before it, so a limb is a chain seven deep, not seven
        // siblings: 1 + 7 * 7 = 50 objects.
        eng::Transform* parent = &root->transform();
        for (int bone = 0; bone < 7; ++bone) {
            auto& child = parent->addChild(std::make_unique<eng::SceneObject>("bone" + std::to_string(bone)));
            // Plain pointers are enough here: the tree under root owns the objects and outlives
            // this list.
            all.push_back(&child);
            parent = &child.transform();
        }
    }
    for (eng::SceneObject* o : all) {
        o->addComponent<Part>().root = root.get();
        o->addComponent<Marker>();
    }
    return root;
}

void instantiate50_us(benchmark::State& state) {
    eng::World world;
    world.clock().setDeterministic(0.02);
    world.addScene(std::make_unique<eng::Scene>("Bench"));
    auto prototype = buildPrototype();
    for (auto _ : state) {
        eng::SceneObject& copy = eng::instantiate(*prototype);
        // Removing the copy is untimed. Without it the scene would grow by 50 objects an
        // iteration, and the timed clones would run in an ever larger world.
        state.PauseTiming();
        world.destroy(copy);
        world.step();
        state.ResumeTiming();
    }
}

}  // namespace

FIGURE(instantiate50_us, benchmark::kMicrosecond);
