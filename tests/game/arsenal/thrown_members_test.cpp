// The flame, bottle, remote-bomb and bow members in the player's rig, and what they fire,
// throw and place, through the controls a player presses.
#include <gtest/gtest.h>

#include "arsenal_scene.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "firearm_rig.h"
#include "game/arsenal/bows.h"
#include "game/arsenal/flamethrower.h"
#include "game/arsenal/molotov.h"
#include "game/arsenal/remoter.h"
#include "game/arsenal/thrown.h"

using namespace rotline;
using arsenal_test::FirearmRig;
using arsenal_test::gunClip;
using arsenal_test::HitLog;
using arsenal_test::part;
using arsenal_test::roots;
using testing_support::TestWorld;

namespace {

// Gives the first root with exactly this name, or nullptr when there is none. The scene owns the
// object, so the pointer must not be used after the object is destroyed.
eng::SceneObject* root(TestWorld& t, const std::string& name) {
    for (const auto& r : t.scene().roots())
        if (r->name == name) return r.get();
    return nullptr;
}

// A 4 × 4 wall square across the +z axis, `distance` in front of the player's eyes.
eng::SceneObject& wallAhead(TestWorld& t, float distance) {
    eng::SceneObject& w = t.object("Wall");
    // The box is 1 thick and placed by its centre, so half of that is added to bring the near face
    // to the distance asked for: for 6 the centre lies at 6.5 and the face at 6.
    w.transform().setPosition({0, 1.75f, distance + 0.5f});
    w.addComponent<eng::BoxCollider>().setSize({4, 4, 1});
    return w;
}

// The particle system is handed back through `flame`, which the callback fills in while the gun is
// being armed, so it must not be read before this returns.
flamethrower& armFlamethrower(FirearmRig& r, eng::ParticleSystem*& flame) {
    return r.arm<flamethrower>([&](flamethrower& f) {
        f.currentammo = 40;
        eng::Transform& flames = part(r, "Flames");
        flame = &flames.object().addComponent<eng::ParticleSystem>();
        // Starting at zero makes any later emission the gun's own doing.
        flame->emissionRate = 0;
        f.flames = &flames;
    });
}

}  // namespace

// A tank of 40 that lasts 8 s burns 5 units a second, so one second leaves 35, and the tolerance
// of 0.2 stands for 0.04 s of burning. Fire is then held for another 6.8 s, 7.8 s in all, which
// leaves about 1 unit and no reload yet. The next 0.4 s pass the 8 s mark and the reload must
// start without a further press.
TEST(FlameMembers, AFullTankBurnsEightSecondsOfHeldFireThenReloadsAndReleaseStopsTheFlameAtOnce) {
    TestWorld t;
    FirearmRig r{t};
    eng::ParticleSystem* flame = nullptr;
    r.rig.prefs.TotalAmmo(200);
    auto& gun = armFlamethrower(r, flame);
    t.run(FirearmRig::kReady);
    t.input().hold("Fire1");
    t.run(1);
    EXPECT_EQ(flame->emissionRate, flamethrower::kFlameEmission);
    EXPECT_TRUE(gun.fireAudioSource->isPlaying());
    EXPECT_NEAR(gun.fuel(), 35, 0.2);
    t.input().release("Fire1");
    t.frames(1);
    EXPECT_EQ(flame->emissionRate, 0) << "released: the flame stops in the same frame";
    EXPECT_FALSE(gun.fireAudioSource->isPlaying());
    // The fire clip is held still through its speed, so the check reads the state's speed and not
    // whether the clip plays.
    EXPECT_EQ(gun.myanimation->state("weapon_fire")->speed, 0);
    t.input().hold("Fire1");
    t.run(6.8);
    EXPECT_FALSE(gun.isreloading) << "7.8 s burnt of 8";
    t.run(0.4);
    EXPECT_TRUE(gun.isreloading);
    EXPECT_EQ(flame->emissionRate, 0);
    // Fire has to be let go before the reload ends, or the fresh tank would start to burn and no
    // longer read 40.
    t.input().release("Fire1");
    t.run(gun.myanimation->length("weapon_reload") + 0.1);
    EXPECT_NEAR(gun.fuel(), 40, 0.01);
    // The tank was empty, so the refill takes a full 40 from the reserve: 200 - 40 = 160.
    EXPECT_EQ(gun.ammo, 160);
}

TEST(FlameMembers, AGrenadeWaitsForTheFlameToStopAndThenGoesOncePerSecondAtMost) {
    TestWorld t;
    FirearmRig r{t};
    eng::ParticleSystem* flame = nullptr;
    armFlamethrower(r, flame);
    // With three grenades in stock, a single throw under a held button shows the time limit and
    // not an empty stock.
    r.rig.selector->grenade = 3;
    t.run(FirearmRig::kReady);
    t.input().hold("Fire1");
    // One frame lets the flame start before the grenade button goes down; pressed together, the
    // order of the two would be open.
    t.frames(1);
    t.input().hold("ThrowGrenade");
    t.run(0.5);
    EXPECT_EQ(r.thrower->count("throwstuff"), 0) << "the flames run";
    t.input().release("Fire1");
    t.run(0.5);
    // The grenade button has been down all the while, so letting the fire go is enough for the
    // throw. Half a second of holding must not give a second one.
    EXPECT_EQ(r.thrower->count("throwstuff"), 1);
    t.input().release("ThrowGrenade");
}

TEST(BowMembers, ABowShootsOnlyOnceDrawnAndTheReloadedArrowNeedsADrawOfItsOwn) {
    TestWorld t;
    FirearmRig r{t};
    // The callback stores the arrow in the hand here, so that the test can watch it being hidden
    // after the shot and shown again by the reload.
    eng::Transform* nocked = nullptr;
    r.rig.prefs.TotalAmmo(10);
    auto& gun = r.arm<bow>([&](bow& b) {
        b.currentammo = 1;
        b.aimAnim = gunClip(r, "bow_draw");
        b.unaimAnim = gunClip(r, "bow_release");
        b.projectile = {"weapons/arrow"};
        nocked = &part(r, "Arrow");
        b.arrow = nocked;
    });
    t.run(FirearmRig::kReady);
    const float draw = gun.myanimation->length("bow_draw");
    r.hold("Fire1", 0.2);
    EXPECT_EQ(gun.currentammo, 1) << "not drawn";
    t.input().hold("Aim");
    // The draw lasts as long as the bow_draw clip. This stops 0.1 s short of its end, so the press
    // that follows must not shoot, and the further 0.2 s below carry the draw past its end.
    t.run(draw - 0.1);
    r.hold("Fire1", TestWorld::kFrame);
    EXPECT_EQ(gun.currentammo, 1) << "half drawn";
    t.run(0.2);
    r.hold("Fire1", TestWorld::kFrame);
    EXPECT_EQ(gun.currentammo, 0);
    EXPECT_EQ(roots(t, "Arrow(Clone)"), 1);
    EXPECT_FALSE(nocked->object().activeSelf());
    // Aim is let go before the reload, so the new arrow arrives undrawn and the last press must
    // leave it in place.
    t.input().release("Aim");
    t.run(gun.myanimation->length("weapon_fire") + gun.myanimation->length("weapon_reload") + 0.7);
    EXPECT_EQ(gun.currentammo, 1);
    EXPECT_TRUE(nocked->object().activeSelf());
    r.hold("Fire1", 0.2);
    EXPECT_EQ(gun.currentammo, 1) << "the new arrow is not drawn";
}

TEST(BowMembers, ACrossbowReloadsAsSoonAsItsBoltHasGoneAndShowsTheNextOneSixTenthsIn) {
    TestWorld t;
    FirearmRig r{t};
    eng::Transform* nocked = nullptr;
    r.rig.prefs.TotalAmmo(5);
    auto& gun = r.arm<crossbow>([&](crossbow& c) {
        c.currentammo = 1;
        c.projectile = {"weapons/bolt"};
        nocked = &part(r, "Bolt");
        c.arrow = nocked;
    });
    t.run(FirearmRig::kReady);
    // Unlike the bow, the crossbow shoots here without Aim being held.
    r.hold("Fire1", TestWorld::kFrame);
    EXPECT_EQ(roots(t, "Bolt(Clone)"), 1);
    EXPECT_FALSE(nocked->object().activeSelf());
    const float fire = gun.myanimation->length("weapon_fire"), reload = gun.myanimation->length("weapon_reload");
    // The looks at 0.5 and 0.7 of the reload bracket the moment, 0.6 of the way in, when the next
    // bolt appears.
    t.run(fire + 0.5 * reload);
    EXPECT_TRUE(gun.isreloading) << "no press needed";
    EXPECT_FALSE(nocked->object().activeSelf());
    t.run(0.2 * reload);
    EXPECT_TRUE(nocked->object().activeSelf());
    EXPECT_EQ(gun.currentammo, 1);
    // One bolt has moved from the reserve to the weapon, 5 - 1 = 4, and this is already booked at
    // 0.7 of the reload.
    EXPECT_EQ(gun.ammo, 4);
}

TEST(BowMembers, AnArrowSticksInWhatItHitsAndHurtsItAndOneThatHitsNothingIsGoneInTime) {
    TestWorld t;
    eng::SceneObject& target = wallAhead(t, 6);
    auto& log = target.addComponent<HitLog>();
    eng::SceneObject& shot = eng::instantiate(eng::TemplateRef{"weapons/arrow"}, {0, 1.75f, 0}, eng::Quat::identity());
    // Turned by -90 degrees about x, this arrow points straight up and meets nothing, while the
    // other flies level at the wall.
    eng::SceneObject& lost = eng::instantiate(eng::TemplateRef{"weapons/arrow"}, {0, 1.75f, 0}, eng::Quat::euler({-90, 0, 0}));
    // These references turn empty when their object is destroyed, so they can still be asked
    // afterwards, where a plain C++ reference would dangle.
    eng::Ref<eng::SceneObject> stuck = &shot, flying = &lost;
    t.run(1);
    ASSERT_TRUE(stuck);
    EXPECT_EQ(log.damage, std::vector<float>{50});
    EXPECT_EQ(stuck->transform().parent(), &target.transform());
    // Without a body of its own the arrow is no longer moved by physics and simply follows its
    // parent.
    EXPECT_EQ(stuck->getComponent<eng::Rigidbody>(), nullptr);
    // Together with the second already run, both arrows are now older than the flight limit, so
    // only having hit something can have kept the first.
    t.run(arrow::kFlightLimit);
    EXPECT_TRUE(stuck) << "stuck arrows stay";
    EXPECT_FALSE(flying) << "one shot into the sky is removed";
}

TEST(BowMembers, AnArrowThatHitsThePlayerHurtsHimBy50AndStaysInHim) {
    TestWorld t;
    testing_support::PlayerRig rig{t};
    rig.build();
    t.run(0.2);
    // The arrow starts 4 units in front of the player, and the half turn about y makes it fly back
    // along -z towards him.
    eng::SceneObject& shot = eng::instantiate(eng::TemplateRef{"weapons/arrow"}, {0, 1.2f, 4}, eng::Quat::euler({0, 180, 0}));
    eng::Ref<eng::SceneObject> stuck = &shot;
    t.run(1);
    EXPECT_EQ(rig.pc->hitpoints, rig.pc->maxhitpoints - 50);
    ASSERT_TRUE(stuck);
    EXPECT_EQ(stuck->transform().parent(), &rig.player.transform());
}

TEST(BottleMembers, ABottleThrowerThrowsFromItsOwnBottlesAndWithNoneLeftOnlyClicks) {
    TestWorld t;
    FirearmRig r{t};
    eng::Transform* hand = nullptr;
    // The stored rounds are 120 and the weapon has one bottle in hand and one in reserve, so a
    // mix-up of the two counts would show in the checks on the reserve and the label.
    r.rig.prefs.TotalAmmo(120);
    auto& gun = r.arm<molotov>([&](molotov& m) {
        m.ammo = 1;
        m.currentammo = 1;
        m.emptyAnim = gunClip(r, "molotov_empty");
        m.idleAnim = gunClip(r, "weapon_idle");
        m.projectile = {"weapons/molotov_bottle"};
        m.lighterparticles = &part(r, "Lighter");
        m.bottleparticles = &part(r, "Rag");
        hand = &part(r, "Bottle");
        m.handmolotov = hand;
    });
    t.run(FirearmRig::kReady);
    r.hold("Fire1", TestWorld::kFrame);
    const float fire = gun.myanimation->length("weapon_fire");
    // At 0.7 of the throw the bottle has left the hand. The next wait adds 0.4, which passes the
    // end of the clip, and then the length of the reload.
    t.run(0.7 * fire);
    EXPECT_EQ(gun.currentammo, 0);
    EXPECT_FALSE(hand->object().activeSelf());
    t.run(0.4 * fire + gun.myanimation->length("weapon_reload") + 0.1);
    EXPECT_EQ(gun.currentammo, 1) << "the next bottle is ready";
    EXPECT_EQ(gun.ammo, 0);
    EXPECT_EQ(r.rig.prefs.TotalAmmo(), 120) << "bottles are not rounds";
    EXPECT_EQ(r.rig.selector->reserve(), 120);
    EXPECT_EQ(r.rig.selector->ammotext->text, "1 / 0") << "the label counts bottles";
    r.hold("Fire1", TestWorld::kFrame);
    t.run(2 * fire);
    EXPECT_EQ(gun.currentammo, 0);
    EXPECT_TRUE(gun.myanimation->isPlaying("molotov_empty") || !gun.canfire);
    // Both bottles are gone by now, so this press can only lead to the empty click.
    r.hold("Fire1", TestWorld::kFrame);
    EXPECT_EQ(gun.myAudioSource->clip.name, "empty_click");
}

TEST(BottleMembers, ABottleBreaksOnItsFirstTouchIntoABurningZoneThatBurnsOutAndOneThatTouchesNothingIsGone) {
    TestWorld t;
    eng::SceneObject& ground = t.object("Ground");
    ground.addComponent<eng::BoxCollider>().setSize({20, 1, 20});
    // The box is 1 high, so a centre at -0.5 puts its top at height 0.
    ground.transform().setPosition({0, -0.5f, 0});
    // The bottle is let go tilted on all three axes, so the upright fire checked below cannot have
    // taken over its rotation.
    eng::instantiate(eng::TemplateRef{"weapons/molotov_bottle"}, {0, 1, 0}, eng::Quat::euler({30, 40, 70}));
    t.run(1);
    EXPECT_EQ(roots(t, "MolotovBottle(Clone)"), 0);
    eng::SceneObject* fire = root(t, "MolotovFire(Clone)");
    ASSERT_NE(fire, nullptr);
    EXPECT_NEAR(fire->transform().up().y, 1, 1e-3) << "upright";
    EXPECT_EQ(roots(t, "BottleShards(Clone)"), 1);
    t.run(8);
    EXPECT_EQ(roots(t, "MolotovFire(Clone)"), 0) << "burnt out";
    // One thrown where there is nothing to break on falls away and is gone in time.
    eng::instantiate(eng::TemplateRef{"weapons/molotov_bottle"}, {50, 1, 0}, eng::Quat::identity());
    // The ground reaches only 10 units to each side, so a bottle at x = 50 never lands. The time
    // limit alone removes it, and must do so without lighting a fire.
    t.run(molotovcocktail::kFlightLimit + 0.1);
    EXPECT_EQ(roots(t, "MolotovBottle(Clone)"), 0);
    EXPECT_EQ(roots(t, "MolotovFire(Clone)"), 0);
}

namespace {

// `clip` is the number of bombs the weapon starts with; zero gives the empty hand.
remoter& armRemoter(FirearmRig& r, int clip) {
    return r.arm<remoter>([&](remoter& g) {
        g.currentammo = clip;
        g.placeAnim = gunClip(r, "remote_place");
        g.handbomb = &part(r, "HandBomb");
        g.bombposition = &part(r, "BombPoint");
        g.bombposition->setLocalPosition({0, 0, 0.3f});
        g.bombprefab = {"weapons/remote_charge"};
        // Clears the one bit of the player's layer, so that looking for a surface cannot find the
        // player himself.
        g.mask = eng::LayerMask{~(1u << testing_support::PlayerRig::kPlayerLayer)};
    });
}

}  // namespace

// The first press places the bomb and the second sets it off. Both cases run in a fresh world, and
// the wall pointer is null in open space, so it is followed only in the wall branch.
TEST(RemoteBombMembers, ABombSticksToAWallWithinReachAndKeepsItsBodyInOpenSpace) {
    struct Case {
        bool wall;
    };
    for (Case c : {Case{true}, Case{false}}) {
        TestWorld t;
        FirearmRig r{t};
        eng::SceneObject* wall = c.wall ? &wallAhead(t, 1.2f) : nullptr;
        r.rig.prefs.TotalAmmo(10);
        auto& gun = armRemoter(r, 2);
        t.run(FirearmRig::kReady);
        r.hold("Fire1", TestWorld::kFrame);
        t.run(gun.myanimation->length("remote_place") + 0.1);
        ASSERT_TRUE(gun.bombInstance) << c.wall;
        EXPECT_TRUE(gun.bombready);
        eng::Transform& bomb = *gun.bombInstance;
        if (c.wall) {
            EXPECT_EQ(bomb.parent(), &wall->transform());
            EXPECT_EQ(bomb.getComponent<eng::Rigidbody>(), nullptr);
            // The wall faces the player, who looks along +z, so its normal is -z and the bomb's
            // forward axis has z = -1.
            EXPECT_NEAR(bomb.forward().z, -1, 1e-3) << "along the wall's normal";
        } else {
            EXPECT_EQ(bomb.parent(), nullptr);
            EXPECT_NE(bomb.getComponent<eng::Rigidbody>(), nullptr);
        }
        r.hold("Fire1", TestWorld::kFrame);
        t.run(0.9);
        EXPECT_EQ(roots(t, "Explosion(Clone)"), 1) << c.wall;
        t.run(gun.myanimation->length("weapon_fire") + gun.myanimation->length("weapon_ready") + 0.1);
        EXPECT_EQ(gun.currentammo, 2) << "the detonation starts a reload";
    }
}

// No reserve is stored either, so a reload cannot fill the hand while the test waits.
TEST(RemoteBombMembers, AnEmptyHandPlacesNothingAndOnlyClicks) {
    TestWorld t;
    FirearmRig r{t};
    auto& gun = armRemoter(r, 0);
    t.run(FirearmRig::kReady);
    r.hold("Fire1", 0.1);
    t.run(1);
    EXPECT_EQ(gun.currentammo, 0);
    EXPECT_FALSE(gun.bombInstance);
    EXPECT_EQ(roots(t, "RemoteCharge(Clone)"), 0);
    EXPECT_EQ(gun.myAudioSource->clip.name, "empty_click");
}

TEST(RemoteBombMembers, ASecondDetonationMeanwhileStillGivesOneExplosion) {
    TestWorld t;
    t.object("Ground");
    eng::SceneObject& bomb = eng::instantiate(eng::TemplateRef{"weapons/remote_charge"}, {0, 0, 0}, eng::Quat::identity());
    // A kinematic body is not pulled down by gravity, so the bomb stays put while it counts down.
    bomb.getComponent<eng::Rigidbody>()->isKinematic = true;
    eng::Ref<eng::SceneObject> placed = &bomb;
    bomb.getComponent<remotebomb>()->detonate();
    t.run(0.5);
    // The bomb must still exist at 0.5 s, since this call goes through it, and be gone by 0.9 s. A
    // call that restarted the countdown would move the end past 1.0 s and leave `placed` filled,
    // and one that began a second countdown could give a second explosion.
    bomb.getComponent<remotebomb>()->detonate();
    t.run(0.4);
    EXPECT_FALSE(placed);
    EXPECT_EQ(roots(t, "Explosion(Clone)"), 1);
}
