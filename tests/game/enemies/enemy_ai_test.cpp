/*
 * Checks EnemyAI, an enemy that works without a hub, and the simple mover it preys on. The enemy
 * looks along its forward line, shoots, flees while the player is near and then walks and looks
 * again; the tests step it by frames or call one stage directly. The fixture wires it while
 * inactive, and start() switches it on and replaces its random heading with a known one, on which
 * the results depend.
 */
#include <gtest/gtest.h>

#include "engine/anim/clip.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/enemies/enemy_ai.h"
#include "game/player/player_move_sscript.h"
#include "support/test_world.h"

using eng::Vec3;
using rotline::EnemyAI;
using rotline::PlayerMoveSscript;
using testing_support::TestWorld;

namespace {

constexpr int kPlayerLayer = 8, kObstacleLayer = 9, kEnemyLayer = 10;

// An enemy facing +z at the origin, held in place, and a player on the player layer.
struct StandAloneEnemy : ::testing::Test {
    TestWorld t;
    eng::SceneObject& player = block("Player", {0, 0, 30}, kPlayerLayer);
    PlayerMoveSscript& prey = player.addComponent<PlayerMoveSscript>();
    eng::SceneObject& enemy = t.object("Enemy");
    EnemyAI* ai = nullptr;

    StandAloneEnemy() {
        prey.Hp = 100;
        prey.HpBar = &t.object("HpBar").addComponent<eng::ui::Slider>();
        prey.HpBar->maxValue = 100;
        enemy.setActive(false);
        enemy.layer = kEnemyLayer;
        enemy.addComponent<eng::CapsuleCollider>();
        auto& body = enemy.addComponent<eng::Rigidbody>();
        body.useGravity = false;
        body.constraints = eng::FreezeAll;
        auto& anim = enemy.addComponent<eng::Animation>();
        for (const char* name : {"walk", "attack", "run"}) {
            auto clip = std::make_shared<eng::Clip>();
            clip->name = name;
            clip->length = 1;
            clip->wrap = eng::WrapMode::Loop;
            anim.addClip(clip);
        }
        ai = &enemy.addComponent<EnemyAI>();
        ai->Walkmoveforce = 2;
        ai->RunMoveForce = 5;
        ai->WhatisPlayer = eng::LayerMask::of(kPlayerLayer);
        ai->WhatisObstacle = eng::LayerMask::of(kObstacleLayer);
        ai->WalkCheckDist = 1;
        ai->ShootRate = 2;
        ai->PlayerObject = &player;
        // Flight ends beyond this distance: a player 3 m away keeps the enemy running, one 12 m
        // away lets it calm down.
        ai->SafeDistance = 10;
        ai->RunTurnDistCheck = 2;
        ai->Am = &anim;
        ai->Walk.name = "walk";
        ai->Attack2.name = "attack";
        ai->Run.name = "run";
    }
    eng::SceneObject& block(const std::string& name, Vec3 at, int layer, Vec3 size = {1, 2, 1}) {
        eng::SceneObject& o = t.object(name);
        o.layer = layer;
        o.transform().setPosition(at);
        o.addComponent<eng::BoxCollider>().setSize(size);
        if (layer == kPlayerLayer) o.addComponent<eng::Rigidbody>().isKinematic = true;
        return o;
    }
    // Starts the enemy facing `forward` whatever its first random pick.
    void start(Vec3 forward = {0, 0, 1}) {
        enemy.setActive(true);
        // The first frame picks the random heading, so it has to pass before the override. It may
        // also have seen a player, hence the cleared TargetFound. Heading and rotation are set
        // together so that movement and sight agree.
        t.frames(1);
        ai->moveDir = forward;
        enemy.transform().setRotation(eng::Quat::lookRotation(forward));
        ai->TargetFound = false;
    }
};

}  // namespace

TEST_F(StandAloneEnemy, FindsAPlayerStraightAheadAtAnyDistanceThroughWallsOfOtherLayers) {
    player.transform().setPosition({0, 0, 300});
    block("Wall", {0, 0, 5}, 3, {4, 3, 0.5f});
    start();
    ai->LookForTarget();
    EXPECT_TRUE(ai->TargetFound);
}

TEST_F(StandAloneEnemy, DoesNotFindAPlayerOffItsForwardLineHoweverClose) {
    // The box is 1 m wide and covers x 1 to 2, so the forward line at x 0 misses it, though the
    // player is about 1.6 m away.
    player.transform().setPosition({1.5f, 0, 0.5f});
    start();
    ai->LookForTarget();
    EXPECT_FALSE(ai->TargetFound);
}

TEST_F(StandAloneEnemy, ShootsAtMostOnceEveryShootRateWhileItKeepsFindingThePlayer) {
    // Players on every side, far: whichever way it turns it sees one, and it calms at once.
    for (Vec3 at : {Vec3{0, 0, -30}, Vec3{30, 0, 0}, Vec3{-30, 0, 0}}) block("Decoy", at, kPlayerLayer);
    start();
    t.run(5);
    std::vector<double> shots;
    for (const auto& line : t.log().lines())
        if (line.text == "Shoot") shots.push_back(line.time);
    // With 2 s between shots, 5 s hold shots at about 0, 2 and 4 s. Each takes 30 of the 100 hit
    // points, which leaves 10.
    ASSERT_EQ(shots.size(), 3u);
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 2.0);
    EXPECT_EQ(prey.Hp, 10);
    EXPECT_TRUE(t.log().contains("play"));
}

TEST_F(StandAloneEnemy, RunsAfterAShotUntilThePlayerIsAtItsSafeDistanceThenWalksAndLooksAgain) {
    player.transform().setPosition({0, 0, 3});
    start();
    t.frames(2);  // looks, then shoots
    ASSERT_TRUE(ai->ShotFired);
    EXPECT_EQ(ai->MoveForce, 5);
    EXPECT_EQ(prey.Hp, 70);
    t.frames(10);
    EXPECT_TRUE(ai->ShotFired);  // still 3 m away: fleeing
    player.transform().setPosition({0, 0, 12});
    t.frames(2);  // the distance is measured at the end of a frame, read in the next
    EXPECT_FALSE(ai->ShotFired);
    EXPECT_EQ(ai->MoveForce, 2);
    // Calm again, yet no second hit: ShootRate holds the next shot back for 2 s.
    EXPECT_EQ(prey.Hp, 70);
}

TEST_F(StandAloneEnemy, AFleeingEnemyDodgesAwayFromAWallAndTheRightHandTestWins) {
    struct Case {
        bool wallRight, wallLeft;
    };
    for (Case c : {Case{true, false}, Case{true, true}, Case{false, true}}) {
        eng::SceneObject* right = c.wallRight ? &block("Right", {1.5f, 0, 0}, kObstacleLayer) : nullptr;
        eng::SceneObject* left = c.wallLeft ? &block("Left", {-1.5f, 0, 0}, kObstacleLayer) : nullptr;
        if (!enemy.activeSelf()) start();
        ai->moveDir = {0, 0, 1};
        enemy.transform().setRotation(eng::Quat::identity());
        // Makes a turn due at once; otherwise the turn of the previous case could still hold this
        // one back.
        ai->RunTurnTimeStamp = 0;
        ai->RunToHide();
        // The near faces stand 1 m to the side, within the RunTurnDistCheck of 2. A wall on the
        // right sends the enemy left even if the left is walled too; it goes right when the left
        // alone is blocked.
        Vec3 expected = c.wallRight ? Vec3{-1, 0, 0} : Vec3{1, 0, 0};
        EXPECT_NEAR(distance(ai->moveDir, expected), 0, 1e-4) << c.wallRight << c.wallLeft;
        EXPECT_NEAR(distance(enemy.transform().forward(), expected), 0, 1e-4);
        for (eng::SceneObject* o : {right, left})
            if (o) t.world().destroy(*o);
        // Destroyed walls leave with the next frame, so it must pass before the following case
        // places its own.
        t.frames(1);
    }
}

TEST_F(StandAloneEnemy, APlayerWithoutTheMoverIsAnErrorLineNotACrash) {
    player.transform().setPosition({0, 0, 3});
    // Removes just the mover. The player's body stays, so the enemy still finds it, and the
    // missing component shows up as a log line.
    t.world().destroy(prey);
    start();
    t.frames(3);
    EXPECT_TRUE(t.log().contains("Enemy#EnemyAI"));
}

TEST(PlayerMoveSscript, MovesAlongItsOwnAxesAndShowsItsHitPoints) {
    TestWorld t;
    eng::SceneObject& o = t.object("Player");
    // A yaw of 90 degrees turns forward from +z to +x, so a full Vertical axis with a force of 3
    // gives 3 m/s along x and none along z.
    o.transform().setEulerAngles({0, 90, 0});
    auto& body = o.addComponent<eng::Rigidbody>();
    o.addComponent<eng::SphereCollider>();
    body.useGravity = false;
    auto& mover = o.addComponent<PlayerMoveSscript>();
    mover.moveforce = 3;
    mover.Hp = 40;
    mover.HpBar = &t.object("Bar").addComponent<eng::ui::Slider>();
    mover.HpBar->maxValue = 100;
    t.input().setAxis("Vertical", 1);
    t.frames(3);
    EXPECT_NEAR(body.velocity().x, 3, 1e-3);  // facing +x
    EXPECT_NEAR(body.velocity().z, 0, 1e-3);
    EXPECT_EQ(mover.HpBar->value(), 40);
}
