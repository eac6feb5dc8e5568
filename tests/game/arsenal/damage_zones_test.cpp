/*
 * Puts bodies into a fire zone, and a wall in front of a flame emitter, and checks the damage that
 * reaches them. The Zone fixture builds the zone on an inactive object, so a test can still change
 * its fields and place bodies before light() wakes it. Simulated time then runs, and the tests
 * compare what each HitLog recorded with the emitters' rates, the looping sound and the log.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "arsenal_scene.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/arsenal/damage_zones.h"
#include "support/test_world.h"

using namespace rotline;
using arsenal_test::HitLog;

namespace {

int warnings(const eng::Log& log) {
    int n = 0;
    for (const eng::LogLine& line : log.lines()) n += line.level == eng::LogLevel::Warn;
    return n;
}

// A 2 m fire zone at the origin with a fire and a blood emitter, and bodies that float
// in it or beside it.
struct Zone : ::testing::Test {
    testing_support::TestWorld t;
    // Members initialise in the order they stand: the component and both emitters need zoneObject,
    // and that needs t. Keep this order when adding fields.
    eng::SceneObject& zoneObject = asleep(t.object("Fire"));
    triggerdamage& zone = zoneObject.addComponent<triggerdamage>();
    eng::ParticleSystem& flames = emitter("Flames");
    eng::ParticleSystem& blood = emitter("Blood");

    static eng::SceneObject& asleep(eng::SceneObject& o) {
        o.setActive(false);
        return o;
    }

    // The starting rate of 7 is neither 0 nor 10, the rates the zone sets in these tests, so an
    // emitter still at 7 was left alone.
    eng::ParticleSystem& emitter(const std::string& name) {
        eng::SceneObject& o = t.object(name, &zoneObject.transform());
        auto& system = o.addComponent<eng::ParticleSystem>();
        system.emissionRate = 7;  // whatever the scene gave it, the zone decides
        return system;
    }

    Zone() {
        zoneObject.addComponent<eng::BoxCollider>().isTrigger = true;
        zoneObject.getComponent<eng::BoxCollider>()->size = {2, 2, 2};
        zone.myAudioSource = &zoneObject.addComponent<eng::AudioSource>();
        zone.impactsound = eng::SoundRef{"flame_loop"};
        zone.particles = &flames.transform();
        zone.bloodparticles = &blood.transform();
        zone.setOn = true;
    }

    // Without gravity a body stays at the height it was placed, so time spent in the zone depends
    // on its velocity alone.
    eng::SceneObject& body(eng::Vec3 at, const std::string& tag = "Untagged") {
        eng::SceneObject& o = t.object("Body");
        o.tag = tag;
        o.transform().setPosition(at);
        o.addComponent<eng::SphereCollider>().radius = 0.3f;
        o.addComponent<eng::Rigidbody>().useGravity = false;
        o.addComponent<HitLog>();
        return o;
    }

    void light() { zoneObject.setActive(true); }

    static float total(eng::SceneObject& o) {
        const auto& d = o.getComponent<HitLog>()->damage;
        // The start value must be a float: with a plain 0 the sum would be an int, and adding a
        // tenth would be cut back to 0 each time.
        return std::accumulate(d.begin(), d.end(), 0.0f);
    }
};

// The rates expected after burning; 7 means that emitter is not the one the tag selects.
struct StayCase {
    const char* tag;
    float flameRate, bloodRate;
};

struct ZoneStay : Zone, ::testing::WithParamInterface<StayCase> {};

TEST_P(ZoneStay, BurnsFiveASecondIntoWhatStaysAndShowsFireOrBlood) {
    eng::SceneObject& inside = body({0, 0, 0}, GetParam().tag);
    light();
    t.run(2);
    // Five points a second for 2 s make 10, sent as about 100 steps of 0.1; the tolerance allows
    // for three steps more or less.
    EXPECT_NEAR(total(inside), 10, 0.3);
    EXPECT_EQ(flames.emissionRate, GetParam().flameRate);
    EXPECT_EQ(blood.emissionRate, GetParam().bloodRate);
    auto* sound = zoneObject.getComponent<eng::AudioSource>();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(sound->loop);
    EXPECT_EQ(sound->clip, eng::SoundRef{"flame_loop"});
}

// The tag doubles as the test's name, so it must be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Zone, ZoneStay, ::testing::Values(StayCase{"Untagged", 10, 7}, StayCase{"flesh", 7, 10}),
                         [](const auto& info) { return std::string(info.param.tag); });

// The zone sends a tenth of a point a step; the enemy's receiver passes on whole points.
TEST_F(Zone, AnEnemyStandingInItLosesFivePointsASecond) {
    eng::SceneObject& zombie = body({0, 0, 0}, "Enemy");
    // The body sleeps while the enemy components are added, so both are present when it wakes.
    zombie.setActive(false);
    zombie.addComponent<Enemy_Master>();
    zombie.addComponent<Enemy_TakeDamage>();
    zombie.setActive(true);
    light();
    t.run(2);
    const auto& hurt = zombie.getComponent<HitLog>()->enemyDamage;
    // Twenty tenths short or over would fail: the total may differ from 10 by one whole point, the
    // share that may still be gathering.
    EXPECT_NEAR(std::accumulate(hurt.begin(), hurt.end(), 0), 10, 1);
    for (int point : hurt) EXPECT_EQ(point, 1);
}

TEST_F(Zone, SwitchedOffNeverHurtsAndKeepsItsParticlesAtRest) {
    eng::SceneObject& inside = body({0, 0, 0}, "flesh");
    zone.setOn = false;
    light();
    t.run(2);
    EXPECT_TRUE(inside.getComponent<HitLog>()->damage.empty());
    EXPECT_EQ(flames.emissionRate, 0);
    EXPECT_EQ(blood.emissionRate, 0);
    EXPECT_FALSE(zoneObject.getComponent<eng::AudioSource>()->isPlaying());

    // A blade switched on for a second and off again cuts only for that second.
    zone.setOn = true;
    t.run(1);
    zone.setOn = false;
    t.run(1);
    // One second on gives 5 points; the second after it, switched off with the body still inside,
    // must add nothing.
    EXPECT_NEAR(total(inside), 5, 0.2);
    EXPECT_EQ(blood.emissionRate, 0);
    EXPECT_FALSE(zoneObject.getComponent<eng::AudioSource>()->isPlaying());
}

TEST_F(Zone, GoesQuietWhenTheBodyLeavesAndSparesWhatStandsOutside) {
    eng::SceneObject& walker = body({0, 0, 0});
    eng::SceneObject& outside = body({3, 0, 0});
    light();
    t.run(0.5);
    walker.getComponent<eng::Rigidbody>()->setVelocity({10, 0, 0});
    t.run(1);
    EXPECT_EQ(flames.emissionRate, 0);
    EXPECT_FALSE(zoneObject.getComponent<eng::AudioSource>()->isPlaying());
    // Half a second costs 2.5. At 10 m/s the 0.3 m sphere clears the edge at x = 1 after 1.3 m, or
    // 0.13 s, adding about 0.65, which makes roughly 3.15.
    EXPECT_LT(total(walker), 3.5);  // half a second inside, and the way out
    EXPECT_TRUE(outside.getComponent<HitLog>()->damage.empty());
}

TEST_F(Zone, WithoutParticleParentsStillBurnsAndSaysSoOnce) {
    zone.particles = {};
    zone.bloodparticles = {};
    eng::SceneObject& inside = body({0, 0, 0});
    light();
    t.run(2);
    EXPECT_NEAR(total(inside), 10, 0.3);
    // Both parents are missing and the zone burns for 2 s, yet the log may hold a single warning.
    EXPECT_EQ(warnings(t.log()), 1);
    t.expectNoErrorLines();
}

TEST(FlameParticles, HurtEachObjectTheyHitByFive) {
    testing_support::TestWorld t;
    eng::SceneObject& wall = t.object("Wall");
    wall.transform().setPosition({0, 0, 1.5f});
    wall.addComponent<eng::BoxCollider>().setSize({4, 4, 0.2f});
    auto& log = wall.addComponent<HitLog>();
    eng::SceneObject& nozzle = t.object("Nozzle");
    auto& flames = nozzle.addComponent<eng::ParticleSystem>();
    flames.playOnAwake = false;
    // With no spread the particles fly straight at the wall. Its near face is at 1.4, reached at
    // speed 5 after 0.28 s, well within the half second run; three particles give three separate
    // hits of 5.
    flames.spread = 0;
    flames.speed = 5;
    flames.collision = true;
    flames.burst = 3;
    nozzle.addComponent<flamedamage>();
    t.run(0.5);
    EXPECT_EQ(log.damage, (std::vector<float>{5, 5, 5}));
}

}  // namespace
