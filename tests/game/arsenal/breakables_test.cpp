/*
 * Shoots at crates, barrels and lamps until they break, and drops a spent shell on a floor. The
 * fixture writes small templates for the wreck and the explosion, and place() puts a breakable
 * into the world with a collider and a turn of 30 degrees. Damage arrives by named message or
 * direct call, and the breakage shows in a later frame, so tests step frames before looking for
 * the clones among the scene's roots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arsenal_scene.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "game/arsenal/breakables.h"
#include "game/arsenal/explosives.h"
#include "game/enemies/enemy_health.h"

using namespace rotline;
using arsenal_test::HitLog;

namespace {

// Breakables at the origin, their wrecks as templates of their own, and loose bodies
// around them.
struct Breakables : arsenal_test::ArsenalScene {
    // Written by member initializers, which run after the base class has pointed the content
    // folder at its temporary directory. The wreck is an empty object, since only its name and
    // pose are checked.
    eng::TemplateRef wreck = writeTemplate("wreck");
    eng::TemplateRef blast = writeTemplate("blast", R"({"components": [{"type": "explosionForce", "radius": 4}]})");

    template <class T>
    T& place(const std::string& name, eng::Vec3 at = {}) {
        eng::SceneObject& o = t.object(name);
        o.transform().setPosition(at);
        // A turn other than zero shows whether what is spawned takes over the breakable's
        // rotation.
        o.transform().setEulerAngles({0, 30, 0});
        o.addComponent<eng::BoxCollider>();
        return o.addComponent<T>();
    }

    crate& box(eng::Vec3 at = {}) {
        crate& c = place<crate>("Crate", at);
        c.spawnobject = wreck;
        return c;
    }

    eng::Rigidbody& loose(eng::Vec3 at) {
        eng::SceneObject& o = t.object("Loose");
        o.transform().setPosition(at);
        o.addComponent<eng::SphereCollider>().radius = 0.3f;
        auto& body = o.addComponent<eng::Rigidbody>();
        // Without gravity, any velocity a loose body has must come from a shove.
        body.useGravity = false;
        return body;
    }
};

struct ShotsCase {
    const char* what;
    std::vector<float> shots;
    bool breaks;
};

struct CrateShots : Breakables, ::testing::WithParamInterface<ShotsCase> {};

TEST_P(CrateShots, BreakInTheFrameAfterTheirHitPointsRunOut) {
    crate& c = box({1, 0, 2});
    // This reference turns null when the crate is destroyed, while the plain reference c would
    // dangle.
    eng::Ref<eng::SceneObject> standing = &c.object();
    t.frames(1);
    // All shots land within one frame, and the crate still stands after the last of them; the
    // wreck appears only with the next frame.
    for (float shot : GetParam().shots) standing->sendMessageUpwards("Damage", shot);
    EXPECT_TRUE(roots("wreck(Clone)").empty());
    t.frames(1);
    EXPECT_EQ(!standing, GetParam().breaks);
    ASSERT_EQ(roots("wreck(Clone)").size(), GetParam().breaks ? 1u : 0u);
    // Without a wreck there is no pose to compare, and front() on the empty list would be
    // undefined.
    if (!GetParam().breaks) return;
    const eng::Transform& w = roots("wreck(Clone)").front()->transform();
    EXPECT_NEAR(eng::distance(w.position(), {1, 0, 2}), 0, 1e-5);
    EXPECT_NEAR(w.eulerAngles().y, 30, 0.01);
}

// A total of 100 breaks the crate: 50 + 50 and 60 + 30 + 10 both reach it exactly. The negative
// shot counts too, since 50 - 20 + 50 = 80 leaves the crate standing, whereas ignoring it would
// give 100.
INSTANTIATE_TEST_SUITE_P(Breakables, CrateShots,
                         ::testing::Values(ShotsCase{"TwoShotsOf50", {50, 50}, true}, ShotsCase{"OneShotOf49", {49}, false},
                                           ShotsCase{"ThreeShotsAddingUpInOneFrame", {60, 30, 10}, true},
                                           ShotsCase{"AHealingShot", {50, -20, 50}, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Breakables, ABreakingCrateShovesTheLooseBodiesNearItUpAndAway) {
    crate& c = box();
    eng::Rigidbody& near = loose({1.5f, 0, 0});
    // Four units away, out of the crate's reach, so it must stay practically at rest.
    eng::Rigidbody& far = loose({0, 0, 4});
    t.frames(1);
    c.Damage(100);
    t.frames(2);
    EXPECT_GT(near.velocity().x, 0.2f);
    EXPECT_GT(near.velocity().y, 0.0f);
    EXPECT_LT(far.velocity().length(), 1e-4f);
}

TEST_F(Breakables, ABarrelLeavesItsWreckAndAnExplosionThatKillsTheEnemiesAroundIt) {
    explosive& barrel = place<explosive>("Barrel", {0, 0, 0});
    barrel.spawnobject = wreck;
    barrel.explosion = blast;
    eng::SceneObject& zombie = enemy({2, 0, 0});
    auto& health = zombie.addComponent<Enemy_Health>();
    // The zombie stands 2 units from the barrel, inside the blast's radius of 4. Its log must hold
    // a single hit of 70, exactly its whole health.
    health.EnemyHealth = 70;
    eng::Rigidbody& near = loose({0, 0, 1.5f});
    t.frames(1);
    barrel.object().sendMessageUpwards("Damage", 100.f);
    t.frames(2);
    EXPECT_EQ(roots("Barrel").size(), 0u);
    EXPECT_EQ(roots("wreck(Clone)").size(), 1u);
    ASSERT_EQ(roots("blast(Clone)").size(), 1u);
    // The explosion is spawned unrotated, although the barrel itself is turned by 30 degrees.
    EXPECT_NEAR(roots("blast(Clone)").front()->transform().eulerAngles().y, 0, 0.01);
    EXPECT_EQ(zombie.getComponent<HitLog>()->enemyDamage, std::vector<int>{70});
    EXPECT_GT(near.velocity().z, 0.2f);
}

TEST_F(Breakables, ALampGoesOutAtFiftyAndItsBrokenSelfTakesItsPlace) {
    breakablelight& lamp = place<breakablelight>("Lamp", {0, 4, 0});
    lamp.brokenobject = wreck;
    t.object("Bulb", &lamp.transform()).addComponent<eng::Light>();
    t.frames(1);
    // Damage adds up across frames: 30 leaves the lamp hanging, and 20 more makes exactly the 50
    // that breaks it.
    lamp.Damage(30);
    t.frames(1);
    EXPECT_EQ(roots("Lamp").size(), 1u);
    lamp.Damage(20);
    t.frames(1);
    EXPECT_TRUE(roots("Lamp").empty());
    ASSERT_EQ(roots("wreck(Clone)").size(), 1u);
    EXPECT_NEAR(roots("wreck(Clone)").front()->transform().position().y, 4, 1e-5);
}

TEST(Shells, RingWhenTheyLandTakeTheirLandedLayerAndAreGoneAfterTheirTime) {
    testing_support::TestWorld t;
    eng::SceneObject& floor = t.object("Floor");
    // With its centre at -0.5 and a height of 1, the floor's top lies at 0, so the shell has 0.45
    // units to fall.
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<eng::BoxCollider>().size = {4, 1, 4};
    eng::SceneObject& spent = t.object("Shell");
    // Kept inactive while its parts are wired, so that its life begins only with the activation
    // below.
    spent.setActive(false);
    spent.layer = 12;
    spent.transform().setPosition({0, 0.5f, 0});
    spent.addComponent<eng::BoxCollider>().size = {0.1f, 0.1f, 0.1f};
    spent.addComponent<eng::Rigidbody>();
    auto& source = spent.addComponent<eng::AudioSource>();
    source.playOnAwake = false;
    auto& s = spent.addComponent<shell>();
    s.myAudioSource = &source;
    s.shellsounds = {eng::SoundRef{"shell_drop_1"}};  // a set of one still rings: entry 0 may play
    // Bits 2 and 5 are set, and the landed shell moves from layer 12 to 2, the lowest layer in the
    // mask.
    s.desiredmask = eng::LayerMask{(1u << 2) | (1u << 5)};
    eng::Ref<eng::SceneObject> alive = &spent;
    spent.setActive(true);
    t.run(0.5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip, eng::SoundRef{"shell_drop_1"});
    EXPECT_EQ(spent.layer, 2);
    // Brings the total to 2.1 s since activation, by which time the shell must have removed
    // itself.
    t.run(1.6);
    EXPECT_FALSE(alive);
}

}  // namespace
