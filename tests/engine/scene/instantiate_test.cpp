/*
 * Copies a loaded object with its children and checks what the copy holds, where its references
 * lead, which hooks run and where it is placed. The fixture loads one scene and then clears the
 * hook trace, so the traces the tests read come from their own copying. Copies are made by
 * instantiate, from an object or a template, or by copyTree with a filter for components.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "scene_test.h"

using scene_test::Gauge;
using scene_test::Link;
using Trace = std::vector<std::string>;

namespace {

struct SceneClones : scene_test::SceneTest {
    SceneClones() {
        // The data sets up the cases: a disabled gauge, an inactive Scope, references that stay
        // inside the rifle (./Muzzle, .#TestGauge, ".") and one that leaves it (/Target).
        write("scenes/Armory.json", R"({ "objects": [
            { "name": "Target" },
            { "name": "Rifle", "tag": "Weapon", "layer": 3, "position": [1, 0, 0],
              "components": [
                { "type": "TestGauge", "level": 2, "enabled": false },
                { "type": "TestLink", "target": "./Muzzle", "gauge": ".#TestGauge", "anchor": "./Muzzle", "extras": [ "/Target", "." ] },
                { "type": "Tracer" } ],
              "children": [ { "name": "Muzzle", "position": [0, 0, 2], "components": [ { "type": "Tracer" } ] },
                            { "name": "Scope", "active": false, "components": [ { "type": "Tracer" } ] } ] } ] })");
        EXPECT_TRUE(eng::Scenes::loadNow("Armory"));
        // One frame lets the loaded objects' start hooks run, so that clearing the trace
        // afterwards leaves none of them for a test to see.
        t.frames(1);
        trace().clear();
    }
    eng::SceneObject& rifle() { return *world().find("/Rifle"); }
};

}  // namespace

TEST_F(SceneClones, CopyObjectsComponentsAndFields) {
    eng::SceneObject& copy = eng::instantiate(rifle());
    EXPECT_EQ(copy.path(), "/Rifle(Clone)");
    EXPECT_EQ(copy.scene(), world().activeScene());
    EXPECT_EQ(copy.tag, "Weapon");
    EXPECT_EQ(copy.layer, 3);
    EXPECT_EQ(copy.transform().localPosition(), (eng::Vec3{1, 0, 0}));
    Gauge* gauge = copy.getComponent<Gauge>();
    ASSERT_TRUE(gauge);
    EXPECT_FLOAT_EQ(gauge->level, 2);
    EXPECT_FALSE(gauge->enabled());

    eng::SceneObject* muzzle = copy.find("Muzzle");
    eng::SceneObject* scope = copy.find("Scope");
    ASSERT_TRUE(muzzle && scope);
    // The parent's (1, 0, 0) plus the child's local (0, 0, 2).
    EXPECT_EQ(muzzle->transform().position(), (eng::Vec3{1, 0, 2}));
    EXPECT_FALSE(scope->activeSelf());
}

TEST_F(SceneClones, CopyOnlyTheComponentsAskedForAndEveryObject) {
    // The filter decides on components alone: children without a matching one are still copied,
    // with their transforms.
    auto copy = eng::copyTree(rifle(), [](const eng::Component& c) { return dynamic_cast<const Gauge*>(&c) != nullptr; });
    ASSERT_TRUE(copy->getComponent<Gauge>());
    EXPECT_FLOAT_EQ(copy->getComponent<Gauge>()->level, 2);
    EXPECT_FALSE(copy->getComponent<Link>());
    EXPECT_FALSE(copy->getComponent<testing_support::Tracer>());
    eng::SceneObject* muzzle = copy->find("Muzzle");
    ASSERT_TRUE(muzzle && copy->find("Scope"));
    EXPECT_FALSE(muzzle->getComponent<testing_support::Tracer>());
    EXPECT_EQ(muzzle->transform().localPosition(), (eng::Vec3{0, 0, 2}));
}

TEST_F(SceneClones, PointReferencesInsideTheCopyAtTheCopyAndKeepOutsideOnes) {
    eng::SceneObject& copy = eng::instantiate(rifle());
    Link* link = copy.getComponent<Link>();
    EXPECT_EQ(link->target.get(), copy.find("Muzzle"));
    EXPECT_EQ(link->gauge.get(), copy.getComponent<Gauge>());
    EXPECT_EQ(link->anchor.get(), &copy.find("Muzzle")->transform());
    ASSERT_EQ(link->extras.size(), 2u);
    EXPECT_EQ(link->extras[0].get(), world().find("/Target"));
    EXPECT_EQ(link->extras[1].get(), &copy);

    // Remapping must write to the copy's fields only; the source still points into itself.
    Link* original = rifle().getComponent<Link>();
    EXPECT_EQ(original->target.get(), rifle().find("Muzzle"));
    EXPECT_EQ(original->extras[1].get(), &rifle());
}

TEST_F(SceneClones, RunHooksOnTheCopyOnly) {
    eng::instantiate(rifle());
    // Scope has a Tracer but is inactive, so none of its hooks appear. The start hooks wait for
    // the next frame.
    EXPECT_EQ(trace(), (Trace{"Rifle(Clone).create", "Rifle(Clone).enable", "Muzzle.create", "Muzzle.enable"}));
    trace().clear();
    t.frames(1);
    EXPECT_EQ(trace(), (Trace{"Rifle(Clone).start", "Muzzle.start"}));
}

TEST_F(SceneClones, PlaceACopyUnderAParent) {
    eng::SceneObject& rack = t.object("Rack");
    rack.transform().setPosition({0, 5, 0});
    // The copy keeps its local (1, 0, 0), not its world position, so under the rack at (0, 5, 0)
    // it lands at (1, 5, 0).
    eng::SceneObject& copy = eng::instantiate(rifle(), &rack.transform());
    EXPECT_EQ(copy.path(), "/Rack/Rifle(Clone)");
    EXPECT_EQ(copy.transform().position(), (eng::Vec3{1, 5, 0}));
    EXPECT_TRUE(copy.activeInHierarchy());
}

TEST_F(SceneClones, PlaceATemplateCopyAtAWorldPositionAndRotation) {
    write("templates/props/crate.json", R"({ "name": "Crate", "components": [ { "type": "Tracer" } ] })");
    eng::SceneObject& holder = t.object("Holder");
    holder.transform().setPosition({10, 0, 0});
    holder.transform().setEulerAngles({0, 90, 0});

    eng::Quat turned = eng::Quat::euler({0, 45, 0});
    // Position and rotation are in world space here: the holder's offset of 10 and its 90 degree
    // turn must not show in the result, which is compared with a tolerance for rounding.
    eng::SceneObject& crate = eng::instantiate(eng::TemplateRef{"props/crate"}, {3, 1, 2}, turned, &holder.transform());
    EXPECT_EQ(crate.path(), "/Holder/Crate(Clone)");
    EXPECT_LT(eng::distance(crate.transform().position(), {3, 1, 2}), 1e-4f);
    EXPECT_LT(eng::angle(crate.transform().rotation(), turned), 0.1f);
    EXPECT_EQ(trace(), (Trace{"Crate(Clone).create", "Crate(Clone).enable"}));
}

TEST_F(SceneClones, RefuseATemplateThatDoesNotLoad) {
    EXPECT_THROW(eng::instantiate(eng::TemplateRef{"props/nothing"}, {}, {}), std::runtime_error);
}
