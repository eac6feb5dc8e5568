/*
 * Fires a real gun component at colliders placed in a small scene and reads back what the shot
 * leaves behind: marks parented to the target, tracers at the scene root, and the damage messages
 * the target logged. A test first places its targets, then steps one frame so that physics knows
 * the colliders, then fires and compares. The fixture gives each mark template its own name, so
 * the name of a copy tells which template the gun picked. The closing tests drive a melee
 * attachment by messages and simulated time, and it strikes through the same fire point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arsenal_scene.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/render/line_renderer.h"
#include "game/arsenal/melee_weapon.h"
#include "game/arsenal/raycastfire.h"
#include "game/player/playercontroller.h"
#include "game/progress/game_manager_references.h"

using namespace rotline;
using arsenal_test::HitLog;

namespace {

// A dead-on fire point at the origin looking down +z, with every mark and blood template
// named after its field, a tracer, and a player whose gun does `gunDamage`.
struct Strikes : arsenal_test::ArsenalScene {
    // Members are initialised in the order they are declared, so firePoint has to stand before
    // gun, which is added to it.
    eng::SceneObject& player = t.object("Player");
    eng::SceneObject& muzzle = t.object("Muzzle");
    eng::SceneObject& firePoint = t.object("FirePoint");
    raycastfire& gun = firePoint.addComponent<raycastfire>();

    Strikes() {
        // The controller is only read here, so its rig stays asleep.
        player.setActive(false);
        // 30 differs from the 50 that the shot itself deals when a test leaves its damage alone,
        // so a logged value shows which of the two was handed over.
        player.addComponent<playercontroller>().CurrentGun_Damage = 30;
        // The muzzle is set off from the fire point, so a tracer that starts at the muzzle can be
        // told from one that starts where the ray does.
        muzzle.transform().setPosition({0.2f, -0.1f, 0.3f});
        eng::SceneObject& references = t.object("References");
        // The object is asleep while the component is added and its tag is filled in, so the
        // component only wakes with the tag in place.
        references.setActive(false);
        references.addComponent<GameManager_References>().Detect = "Detect";
        references.setActive(true);
        gun.PlayerController = &player;
        gun.mask = eng::LayerMask::all();
        gun.inaccuracy = 0;  // dead on, unless a test spreads the shot
        gun.currentmuzzle = &muzzle.transform();
        gun.lineprefab = writeTemplate("tracer", R"({"components": [{"type": "LineRenderer"}]})");
        // Each pair joins a pointer to a template field with that field's name. Only the first
        // entry spells out std::pair, because the type of the list is deduced from it and the
        // braced entries are converted to it.
        for (auto [field, name] : {std::pair{&raycastfire::impactnormal, "impactnormal"},
                                   {&raycastfire::impactconcrete, "impactconcrete"},
                                   {&raycastfire::impactwood, "impactwood"},
                                   {&raycastfire::impactblood, "impactblood"},
                                   {&raycastfire::impactwater, "impactwater"},
                                   {&raycastfire::impactmetal, "impactmetal"},
                                   {&raycastfire::impactglass, "impactglass"},
                                   {&raycastfire::impactmelee, "impactmelee"},
                                   {&raycastfire::impactnodecal, "impactnodecal"},
                                   {&raycastfire::BloodHit, "BloodHit"},
                                   {&raycastfire::BloodHit2, "BloodHit2"}})
            gun.*field = writeTemplate(name);
    }

    // Every mark or blood copy stuck to `o`.
    static std::vector<std::string> stuckTo(const eng::SceneObject& o) {
        std::vector<std::string> names;
        // Only direct children are listed, in child order, so a target used with this must have no
        // children of its own that would show up beside the marks.
        for (std::size_t i = 0; i < o.transform().childCount(); ++i) names.push_back(o.transform().child(i).object().name);
        return names;
    }

    // Colliders join the physics world in the first step.
    void settle() { t.frames(1); }
};

struct SurfaceCase {
    const char* what;
    const char* tag;
    const char* name;
    float distance;
    // Names of the copies expected under the target. Empty means that no mark is left, though the
    // shot still hurts and still draws its tracer.
    std::vector<std::string> stuck;
};

struct SurfaceMarks : Strikes, ::testing::WithParamInterface<SurfaceCase> {};

// Mark, damage and tracer are checked apart from each other. The untagged wall at 10 units gets no
// mark, yet it must still log 50 and the scene must still hold one tracer.
TEST_P(SurfaceMarks, LeaveTheMarkOfWhatWasHit) {
    const SurfaceCase& c = GetParam();
    eng::SceneObject& target = wall(c.distance, c.tag, c.name);
    auto& log = target.addComponent<HitLog>();
    settle();
    gun.fire();
    EXPECT_EQ(stuckTo(target), c.stuck);
    EXPECT_EQ(log.damage, std::vector<float>{50});
    EXPECT_EQ(roots("tracer(Clone)").size(), 1u);
}

// The untagged wall is marked at 5 units and not at 10, while concrete is still marked at 50, so
// the short limit belongs to untagged surfaces. Under the Blood tag the object's name decides:
// Dog, Boss and NewBoss get BloodHit2, Walker gets BloodHit. A tag without a template, such as
// foliage, leaves no mark even at 5 units.
INSTANTIATE_TEST_SUITE_P(HitScanShots, SurfaceMarks,
                         ::testing::Values(SurfaceCase{"plain_far", "Untagged", "Wall", 10, {}},
                                           SurfaceCase{"plain_near", "Untagged", "Wall", 5, {"impactnormal(Clone)"}},
                                           SurfaceCase{"concrete_far", "concrete", "Wall", 50, {"impactconcrete(Clone)"}},
                                           SurfaceCase{"nodecal", "nodecal", "Wall", 5, {"impactnodecal(Clone)"}},
                                           SurfaceCase{"metal", "metal", "Wall", 5, {"impactmetal(Clone)"}},
                                           SurfaceCase{"wood", "wood", "Wall", 5, {"impactwood(Clone)"}},
                                           SurfaceCase{"water", "water", "Wall", 5, {"impactwater(Clone)"}},
                                           SurfaceCase{"glass", "glass", "Wall", 5, {"impactglass(Clone)"}},
                                           SurfaceCase{"flesh", "flesh", "Wall", 5, {"impactblood(Clone)"}},
                                           SurfaceCase{"dog", "Blood", "Dog", 5, {"BloodHit2(Clone)"}},
                                           SurfaceCase{"boss", "Blood", "Boss", 5, {"BloodHit2(Clone)"}},
                                           SurfaceCase{"new_boss", "Blood", "NewBoss", 5, {"BloodHit2(Clone)"}},
                                           SurfaceCase{"walker", "Blood", "Walker", 5, {"BloodHit(Clone)"}},
                                           SurfaceCase{"other_tag", "foliage", "Wall", 5, {}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Strikes, AMarkSitsOnTheHitPointFacingOutOfTheSurface) {
    eng::SceneObject& target = wall(5, "concrete");
    settle();
    gun.fire();
    eng::Transform& mark = named(target, "impactconcrete(Clone)").at(0)->transform();
    EXPECT_NEAR(mark.position().z, 5, 1e-3);
    EXPECT_NEAR(mark.position().x, 0, 1e-3);
    // The shot flies along +z, so the face it meets has the normal -z. The mark's up axis has to
    // follow that normal, which makes its z component -1.
    EXPECT_NEAR(mark.up().z, -1, 1e-3);
}

TEST_F(Strikes, ATracerRunsFromTheMuzzleToTheHitPoint) {
    wall(5, "concrete");
    settle();
    gun.fire();
    auto* line = roots("tracer(Clone)").at(0)->getComponent<eng::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2u);
    // The start is compared exactly with the muzzle's position, while the end comes out of the ray
    // cast and is given a tolerance.
    EXPECT_EQ(line->positions[0], muzzle.transform().position());
    EXPECT_NEAR(line->positions[1].z, 5, 1e-3);
}

// Each pellet deals the full damage: six pellets log 50 six times, 300 in all, and the 50 is not
// divided among them.
TEST_F(Strikes, SixPelletsAreSixRaysEachWithItsOwnSpreadTracerMarkAndDamage) {
    eng::SceneObject& target = wall(5, "concrete");
    auto& log = target.addComponent<HitLog>();
    settle();
    gun.projectilecount = 6;
    gun.inaccuracy = 0.1f;
    gun.fire();
    auto marks = named(target, "impactconcrete(Clone)");
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_EQ(log.damage, std::vector<float>(6, 50));
    EXPECT_EQ(roots("tracer(Clone)").size(), 6u);
    // With one spread drawn for the whole shot, all the marks would share the first one's
    // position, so each later mark is compared with it.
    for (std::size_t i = 1; i < marks.size(); ++i) EXPECT_NE(marks[i]->transform().position(), marks[0]->transform().position());
}

// Concrete at 50 units still takes a mark in SurfaceMarks, and at 150 the ray ends before the
// wall. A miss must not draw a tracer either.
TEST_F(Strikes, AShotIntoEmptySpaceLeavesNothing) {
    wall(150, "concrete");
    settle();
    gun.fire();
    EXPECT_TRUE(roots("tracer(Clone)").empty());
}

TEST_F(Strikes, LayersOutsideTheMaskAreShotThrough) {
    eng::SceneObject& glass = wall(3, "glass");
    glass.layer = 5;
    eng::SceneObject& behind = wall(6, "concrete");
    settle();
    // The fixture's mask lets all layers through, so it is narrowed here. The glass on layer 5 is
    // nearer, at 3 units, but the shot must pass it and mark the concrete at 6.
    gun.mask = eng::LayerMask::of(0);
    gun.fire();
    EXPECT_TRUE(stuckTo(glass).empty());
    EXPECT_EQ(stuckTo(behind), std::vector<std::string>{"impactconcrete(Clone)"});
}

// The enemy's centre is only 0.2 units ahead of the fire point, so the shot begins in or against
// its body, where a forward ray alone could miss it and reach the wall at 5. The trigger sphere
// sits round the same point and must not be taken for a body.
TEST_F(Strikes, AMuzzlePressedIntoABodyHitsThatBodyAndNotTheWallBehind) {
    eng::SceneObject& zombie = enemy({0, 0, 0.2f}, "Detect");
    eng::SceneObject& behind = wall(5, "concrete");
    eng::SceneObject& zone = t.object("Zone");
    zone.addComponent<eng::SphereCollider>().isTrigger = true;
    settle();
    gun.fire();
    EXPECT_EQ(zombie.getComponent<HitLog>()->enemyDamage, std::vector<int>{30});
    EXPECT_TRUE(stuckTo(behind).empty());
    EXPECT_TRUE(stuckTo(zone).empty()) << "a trigger round the muzzle is no body";
}

// The log hangs on the crate and only the plank below it gets a collider, so the damage arrives
// only if the message climbs to the parent. 35 in place of the usual 50 shows that the amount is
// read from the gun's damage field.
TEST_F(Strikes, DamageTravelsUpToTheParentsOfWhatWasHit) {
    eng::SceneObject& crate = t.object("Crate");
    auto& log = crate.addComponent<HitLog>();
    wall(4, "wood", "Plank", &crate.transform());
    settle();
    gun.damage = 35;
    gun.fire();
    EXPECT_EQ(log.damage, std::vector<float>{35});
}

struct RoundingCase {
    float gunDamage;
    int handed;
};

struct GunDamageRounding : Strikes, ::testing::WithParamInterface<RoundingCase> {};

TEST_P(GunDamageRounding, HalvesGoToTheEvenNeighbour) {
    eng::SceneObject& zombie = enemy({0, 0, 5}, "Detect");
    settle();
    player.getComponent<playercontroller>()->CurrentGun_Damage = GetParam().gunDamage;
    gun.fire();
    EXPECT_EQ(zombie.getComponent<HitLog>()->enemyDamage, std::vector<int>{GetParam().handed});
    EXPECT_EQ(stuckTo(zombie), std::vector<std::string>{"BloodHit(Clone)"});
}

INSTANTIATE_TEST_SUITE_P(HitScanShots, GunDamageRounding,
                         ::testing::Values(RoundingCase{12.5f, 12}, RoundingCase{13.5f, 14}, RoundingCase{30.4f, 30},
                                           RoundingCase{30.6f, 31}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so 12.5
                             // becomes 125 tenths and then 12_5. Rounding matters because a float
                             // such as 30.4 times ten may fall just below 304.
                             const int tenths = static_cast<int>(std::lround(info.param.gunDamage * 10));
                             return std::to_string(tenths / 10) + "_" + std::to_string(tenths % 10);
                         });

// The enemy is built dead through the last argument. The blood is chosen as for a living one, and
// only the handing over of damage is left out.
TEST_F(Strikes, ADeadEnemyStillBleedsButIsHurtNoMore) {
    eng::SceneObject& corpse = enemy({0, 0, 5}, "Detect", false);
    settle();
    gun.fire();
    EXPECT_TRUE(corpse.getComponent<HitLog>()->enemyDamage.empty());
    EXPECT_EQ(stuckTo(corpse), std::vector<std::string>{"BloodHit(Clone)"});
}

// Without the detect tag the gun's damage is not handed over: the shot's own message hurts.
TEST_F(Strikes, AnEnemyWithoutTheDetectTagIsHurtByTheShotsMessage) {
    eng::SceneObject& zombie = enemy({0, 0, 5}, "Enemy");
    settle();
    gun.fire();
    EXPECT_EQ(zombie.getComponent<HitLog>()->damage, std::vector<float>{50});
    // 50 is the shot's own damage. A 30 here would mean that the controller's gun damage had been
    // handed over in spite of the tag.
    EXPECT_EQ(zombie.getComponent<HitLog>()->enemyDamage, std::vector<int>{50});
}

TEST_F(Strikes, AMeleeStrikeReachesThreeUnits) {
    eng::SceneObject& near = wall(2.5f, "concrete");
    auto& log = near.addComponent<HitLog>();
    settle();
    gun.fireMelee();
    EXPECT_EQ(log.damage, std::vector<float>{50});
    // A strike leaves impactmelee on the same concrete that a shot marks with impactconcrete, and
    // it draws no tracer.
    EXPECT_EQ(stuckTo(near), std::vector<std::string>{"impactmelee(Clone)"});
    EXPECT_TRUE(roots("tracer(Clone)").empty());
}

// With the wall at 2.5 units in the test before, this brackets the reach from both sides.
TEST_F(Strikes, AMeleeStrikeFallsShortOfAWallFourUnitsAway) {
    eng::SceneObject& far = wall(4, "concrete");
    settle();
    gun.fireMelee();
    EXPECT_TRUE(stuckTo(far).empty());
}

TEST_F(Strikes, AMeleeStrikeOnFleshBleedsAndHurtsTheEnemy) {
    eng::SceneObject& zombie = enemy({0, 0, 2}, "flesh");
    settle();
    gun.fireMelee();
    // Flesh takes precedence over the general melee mark: the strike leaves impactblood and no
    // impactmelee beside it.
    EXPECT_EQ(stuckTo(zombie), std::vector<std::string>{"impactblood(Clone)"});
    EXPECT_EQ(zombie.getComponent<HitLog>()->damage, std::vector<float>{50});
    EXPECT_EQ(zombie.getComponent<HitLog>()->enemyDamage, std::vector<int>{50});
}

// The melee attachment with one swing clip of 0.6 s and a strike 0.3 s into it.
struct MeleeSwing : Strikes {
    eng::SceneObject& attachment = t.object("Knife");
    meleeWeapon& knife = attachment.addComponent<meleeWeapon>();
    // At 2 units the wall is within the reach of a strike, so a missing mark can only be a matter
    // of timing.
    eng::SceneObject& target = wall(2, "concrete");

    MeleeSwing() {
        auto& animation = attachment.addComponent<eng::Animation>();
        auto swing = std::make_shared<eng::Clip>();
        // The name has to match the ClipRef in attackAnims below, which refers to the clip by
        // name. The clip needs no curves, since only its length counts here.
        swing->name = "swing";
        swing->length = 0.6f;
        animation.addClip(swing);
        knife.myanimation = &animation;
        knife.myAudioSource = &attachment.addComponent<eng::AudioSource>();
        knife.attackAnims = {eng::ClipRef{"swing"}};
        knife.rayfirer = &firePoint.transform();
        knife.firedelay = 0.3f;
        settle();
    }
};

// The two looks, at 0.2 s and 0.4 s, lie on either side of the 0.3 s delay.
TEST_F(MeleeSwing, StrikesOnceTheDelayHasPassed) {
    attachment.sendMessage("melee");
    t.run(0.2);
    EXPECT_TRUE(stuckTo(target).empty());
    t.run(0.2);
    EXPECT_EQ(stuckTo(target).size(), 1u);
}

// The second message comes 0.1 s into a clip of 0.6 s and must be dropped, not queued: at 1.1 s
// there is still one mark. The third comes after the clip has ended, and its strike falls within
// the 0.5 s that follow.
TEST_F(MeleeSwing, IgnoresASwingWhileTheLastOneStillPlays) {
    attachment.sendMessage("melee");
    t.run(0.1);
    attachment.sendMessage("melee");
    t.run(1);
    EXPECT_EQ(stuckTo(target).size(), 1u);
    attachment.sendMessage("melee");
    t.run(0.5);
    EXPECT_EQ(stuckTo(target).size(), 2u);
}

}  // namespace
