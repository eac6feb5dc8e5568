/*
 * Follows grenades, explosions and rockets from launch to removal. Throwing checks the two grenade
 * counts and the time line from request to blast, using templates written by the fixture. Blasts
 * places explosions among enemies and reads the damage, fire and sounds that result after a frame.
 * Rockets fires one shot at a wall or into empty space. Spawned objects are found by their clone
 * names among the scene's roots, and objects that destroy themselves are watched through eng::Ref,
 * which turns false once they are gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "arsenal_scene.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "game/arsenal/explosives.h"
#include "game/arsenal/throwgrenade.h"
#include "game/arsenal/weaponselector.h"
#include "game/enemies/enemy_health.h"
#include "game/progress/preferences.h"

using namespace rotline;
using arsenal_test::HitLog;

namespace {

// A grenade thrower with a 0.5 s "throwAnim", and a selector on a sleeping player rig.
struct Throwing : arsenal_test::ArsenalScene {
    Preferences& prefs = Preferences::Instance();
    eng::SceneObject& player = asleep(t.object("Player"));
    weaponselector& selector = player.addComponent<weaponselector>();
    eng::SceneObject& hand = t.object("Grenade");
    throwgrenade* thrower = nullptr;

    static eng::SceneObject& asleep(eng::SceneObject& o) {
        o.setActive(false);
        return o;
    }

    Throwing() {
        // The grenade body refers to this template by its path, so the name here and
        // template:arsenal/blast below must change together.
        writeTemplate("blast", R"({"components": [{"type": "explosionForce"}]})");
        auto& animation = hand.addComponent<eng::Animation>();
        auto clip = std::make_shared<eng::Clip>();
        clip->name = "throwAnim";
        clip->length = 0.5f;
        animation.addClip(clip);
        thrower = &hand.addComponent<throwgrenade>();
        thrower->myAudioSource = &hand.addComponent<eng::AudioSource>();
        thrower->player = &player;
        thrower->projectile = writeTemplate("body", R"({"components": [{"type": "Rigidbody"},
            {"type": "SphereCollider", "radius": 0.1},
            {"type": "grenade", "explosion": "template:arsenal/blast"}]})");
    }

    // The count carried in the level and the saved one are separate and may differ; a throw lowers
    // both.
    void carry(int grenades, int saved) {
        selector.grenade = grenades;
        prefs.Bomb(saved);
    }
};

TEST_F(Throwing, TheLastGrenadeIsSpentAtOnceLeavesTheHandASecondLaterAndExplodesTwoAfterThat) {
    carry(1, 1);
    thrower->throwstuff();
    EXPECT_EQ(selector.grenade, 0);
    EXPECT_EQ(prefs.Bomb(), 0);
    // The body appears between 0.9 and 1.1 s after the request, and the blast between 2.9 and 3.1
    // s: one second in the hand, then two of fuse.
    t.run(0.9);
    EXPECT_TRUE(roots("body(Clone)").empty());
    t.run(0.2);
    EXPECT_EQ(roots("body(Clone)").size(), 1u);
    t.run(1.8);
    EXPECT_TRUE(roots("blast(Clone)").empty());
    t.run(0.2);
    EXPECT_EQ(roots("blast(Clone)").size(), 1u);
    EXPECT_TRUE(roots("body(Clone)").empty());
    // With both counts at zero a further request must produce no body, even after the usual delay.
    thrower->throwstuff();
    t.run(1.5);
    EXPECT_TRUE(roots("body(Clone)").empty());
}

TEST_F(Throwing, ARequestWhileTheThrowStillPlaysSpendsNothing) {
    carry(2, 2);
    thrower->throwstuff();
    // At 0.1 s the 0.5 s throw clip is still playing, so the second request is dropped, not
    // queued: one grenade stays and one body appears.
    t.run(0.1);
    thrower->throwstuff();
    EXPECT_EQ(selector.grenade, 1);
    EXPECT_EQ(prefs.Bomb(), 1);
    t.run(1.2);
    EXPECT_EQ(roots("body(Clone)").size(), 1u);
}

TEST_F(Throwing, AGrenadePickedUpInTheLevelNeverTakesTheSavedCountBelowZero) {
    // One grenade in the level and none saved: the level count drops to 0, while the saved one
    // stays at 0 instead of reaching -1.
    carry(1, 0);
    thrower->throwstuff();
    EXPECT_EQ(selector.grenade, 0);
    EXPECT_EQ(prefs.Bomb(), 0);
}

TEST_F(Throwing, TheGrenadeFliesUpAndForwardInItsOwnFrame) {
    carry(1, 1);
    // A quarter turn about y points the hand along +x. A throw in world axes would show up as
    // speed along z instead.
    hand.transform().setEulerAngles({0, 90, 0});
    thrower->throwstuff();
    t.run(1.2);
    auto* body = roots("body(Clone)").at(0)->getComponent<eng::Rigidbody>();
    EXPECT_GT(body->velocity().x, 2);
    EXPECT_NEAR(body->velocity().z, 0, 0.1);
}

TEST_F(Throwing, ShotsWearAGrenadeDownWithoutSettingItOff) {
    carry(1, 1);
    thrower->throwstuff();
    t.run(1.2);
    eng::SceneObject& body = *roots("body(Clone)").at(0);
    body.sendMessageUpwards("Damage", 60.f);
    // Sixty points leave -10, so the grenade began with 50. Its fuse still has over a second to
    // run after the 0.3 s below, so a blast found there could come from the damage alone.
    EXPECT_FLOAT_EQ(body.getComponent<grenade>()->hitpoints, -10);
    t.run(0.3);
    EXPECT_TRUE(roots("blast(Clone)").empty());
}

// Enemies with a hub, a receiver, health and a fire object, and explosions placed among them.
struct Blasts : arsenal_test::ArsenalScene {
    // The fire object starts switched off, so finding it active later shows that an explosion lit
    // it.
    eng::SceneObject& burning(eng::Vec3 at, int health = 80) {
        eng::SceneObject& o = enemy(at);
        auto& h = o.addComponent<Enemy_Health>();
        h.EnemyHealth = health;
        h.fire = &t.object("Fire", &o.transform());
        h.fire->setActive(false);
        return o;
    }

    // The explosion has not had a frame when it is returned, so a test can still set its sounds,
    // rotation and lifetime; the next frame sets it off. The object's name matters too, as it
    // decides whether enemies catch fire.
    explosionForce& blast(const std::string& name = "rocketblast(Clone)", eng::Vec3 at = {}) {
        t.frames(1);  // the enemies' colliders join the world
        eng::SceneObject& o = t.object(name);
        o.transform().setPosition(at);
        auto& e = o.addComponent<explosionForce>();
        o.addComponent<eng::AudioSource>().playOnAwake = false;
        return e;
    }

    static const std::vector<int>& damageOf(eng::SceneObject& o) { return o.getComponent<HitLog>()->enemyDamage; }
};

TEST_F(Blasts, TakeTheWholeHealthOfAnEnemyJustInsideTheRadius) {
    // The capsule is 0.5 thick: its near side lies 4.9 units from the blast.
    eng::SceneObject& inside = burning({5.4f, 0, 0}, 80);
    // The near side here lies 5.1 units away, so the two enemies hold the radius between 4.9 and
    // 5.1.
    eng::SceneObject& outside = burning({-5.6f, 0, 0}, 80);
    blast();
    t.frames(1);
    EXPECT_EQ(damageOf(inside), std::vector<int>{80});
    EXPECT_TRUE(damageOf(outside).empty());
}

TEST_F(Blasts, SpareWhatIsNotAnEnemyOrHasNoHealth) {
    // One has health but the wrong tag, the other lacks the health component; at one unit away,
    // distance cannot be what spares them.
    eng::SceneObject& bystander = burning({1, 0, 0});
    bystander.tag = "Player";
    eng::SceneObject& noHealth = enemy({-1, 0, 0});
    blast();
    t.frames(1);
    EXPECT_TRUE(damageOf(bystander).empty());
    EXPECT_TRUE(damageOf(noHealth).empty());
}

struct FireCase {
    const char* name;
    bool alight;
};

struct BlastFire : Blasts, ::testing::WithParamInterface<FireCase> {};

TEST_P(BlastFire, SetEnemiesAlightUnlessTheyAreThePulsersOwn) {
    eng::SceneObject& zombie = burning({2, 0, 0});
    blast(GetParam().name);
    t.frames(1);
    EXPECT_EQ(zombie.getComponent<Enemy_Health>()->fire->activeSelf(), GetParam().alight);
    // Damage lands whatever the name, so the name governs the fire and nothing else here.
    EXPECT_EQ(damageOf(zombie).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Blasts, BlastFire,
                         ::testing::Values(FireCase{"pulserblast(Clone)", false}, FireCase{"smallexplosion(Clone)", true},
                                           FireCase{"rocketblast(Clone)", true}),
                         [](const auto& info) {
                             // Test names may not contain parentheses, so pulserblast(Clone)
                             // becomes pulserblast.
                             std::string name = info.param.name;
                             return name.substr(0, name.find('('));
                         });

TEST_F(Blasts, NeverPlayEntryZeroAndKeepThePlayedSoundThere) {
    const std::vector<eng::SoundRef> sounds{{"explosion_1"}, {"door"}, {"bolt"}};
    // The pick can differ between explosions, so eight are tried. Each gets the original list; if
    // door is played, it must then stand at entry 0, the place that is not picked from.
    for (int i = 0; i < 8; ++i) {
        explosionForce& e = blast();
        e.explodeSounds = sounds;
        t.frames(1);
        eng::SoundRef played = e.getComponent<eng::AudioSource>()->clip;
        EXPECT_NE(played, sounds[0]);
        EXPECT_EQ(e.explodeSounds[0], played);
    }
}

TEST_F(Blasts, WithASingleSoundStillKill) {
    eng::SceneObject& zombie = burning({2, 0, 0});
    explosionForce& e = blast();
    // A list of one has no entry beyond zero to choose, so the sole sound is played and the damage
    // must still follow.
    e.explodeSounds = {{"explosion_1"}};
    t.frames(1);
    EXPECT_EQ(e.getComponent<eng::AudioSource>()->clip, eng::SoundRef{"explosion_1"});
    EXPECT_EQ(damageOf(zombie).size(), 1u);
}

TEST_F(Blasts, TurnToTheirRotationAndGoAwayAfterTheirTime) {
    explosionForce& e = blast();
    e.myrotation = {0, 90, 0};
    e.waitTime = 1;
    eng::Ref<eng::SceneObject> o = &e.object();
    t.frames(1);
    // Ninety degrees about y turns forward from +z to +x.
    EXPECT_NEAR(o->transform().forward().x, 1, 1e-4);
    t.run(0.9);
    EXPECT_TRUE(o);
    t.run(0.2);
    EXPECT_FALSE(o);
}

// A rocket fired along +z from the origin, with no gravity.
struct Rockets : arsenal_test::ArsenalScene {
    eng::SceneObject& shot = t.object("Rocket");
    rocket& r = shot.addComponent<rocket>();

    Rockets() {
        auto& body = shot.addComponent<eng::Rigidbody>();
        body.useGravity = false;
        shot.addComponent<eng::SphereCollider>().radius = 0.2f;
        // A roll about z leaves the flight along +z unchanged, but it would show in the blast if
        // the rocket's rotation were copied to it.
        shot.transform().setEulerAngles({0, 0, 30});
        r.speed = 10;
        r.explosion = writeTemplate("rocketblast");
    }
};

TEST_F(Rockets, ExplodeOnceWhereTheyFirstTouchSomethingWithNoRotation) {
    wall(6, "concrete");
    eng::Ref<eng::SceneObject> o = &shot;
    // At speed 10 the wall at 6 is reached in about 0.6 s; the rest of the run gives a second
    // blast time to appear. The shot reference must not be used once the rocket is gone.
    t.run(2);
    EXPECT_FALSE(o);
    auto blasts = roots("rocketblast(Clone)");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_GT(blasts[0]->transform().position().z, 5);
    EXPECT_EQ(blasts[0]->transform().rotation(), eng::Quat::identity());
}

TEST_F(Rockets, ThatHitNothingGoAwayAfterTheirTime) {
    r.waitTime = 1;
    eng::Ref<eng::SceneObject> o = &shot;
    t.run(0.9);
    EXPECT_TRUE(o);
    t.run(0.2);
    EXPECT_FALSE(o);
    // Running out of time removes the rocket without an explosion.
    EXPECT_TRUE(roots("rocketblast(Clone)").empty());
}

}  // namespace
