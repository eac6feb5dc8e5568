/*
 * Runs the enemy navigation components on a really baked navmesh and watches them over simulated
 * time. The fixture bakes the floor, spawn puts together an enemy from the parts a test names, and
 * hunt places the player and hands it to the hub as the target. After that the components act on
 * their own as time runs, and the tests read the agent's path, the hub's flags and two counters
 * fed by hub events. An enemy has to be spawned before hunt, since the hub pointer is null until
 * then.
 */
#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/primitive_colliders.h"
#include "game/enemies/enemy_master.h"
#include "game/enemies/enemy_nac_destination_reached.h"
#include "game/enemies/enemy_nav_pause.h"
#include "game/enemies/enemy_nav_persue.h"
#include "game/enemies/enemy_nav_wander.h"
#include "support/test_world.h"

using eng::Vec3;
using namespace rotline;
using testing_support::TestWorld;

namespace {

// A 40 m floor baked into a navmesh, and an enemy on it with the four navigation
// components, or only those a test asks for.
struct EnemyNavigation : ::testing::Test {
    TestWorld t;
    eng::SceneObject& target = t.object("Player");
    eng::SceneObject* enemy = nullptr;
    Enemy_Master* hub = nullptr;
    eng::NavMeshAgent* agent = nullptr;
    int walking = 0, reached = 0;

    EnemyNavigation() {
        eng::SceneObject& level = t.object("Level");
        // Kept inactive while it is put together, so that the surface comes up with the floor's
        // collider already in place.
        level.setActive(false);
        eng::SceneObject& floor = t.object("Floor", &level.transform());
        // The box is 1 m thick, so centring it at -0.5 puts its top at y 0. It reaches from -20 to
        // 20 along x and z, which bounds the positions the tests can use.
        floor.transform().setLocalPosition({0, -0.5f, 0});
        floor.addComponent<eng::BoxCollider>().size = {40, 1, 40};
        level.addComponent<eng::NavMeshSurface>();
        level.setActive(true);
    }

    // Counts through pointers into the fixture, which have to be set before the first event
    // arrives; spawn does so before it activates the enemy.
    struct Counter : eng::Component {
        int* walking;
        int* reached;
        void walk() { ++*walking; }
        void reach() { ++*reached; }
    };

    // Parts are added in the order they are named, after the hub and agent. The object stays
    // inactive until everything is on it and the counter is subscribed, so no part is enabled on a
    // half-built enemy. Without an agent, stoppingDistance goes unused and the agent pointer stays
    // null.
    template <class... Parts>
    void spawn(Vec3 at, float stoppingDistance, bool withAgent = true) {
        enemy = &t.object("Zombie");
        enemy->setActive(false);
        enemy->transform().setPosition(at);
        hub = &enemy->addComponent<Enemy_Master>();
        if (withAgent) {
            agent = &enemy->addComponent<eng::NavMeshAgent>();
            agent->stoppingDistance = stoppingDistance;
        }
        (enemy->addComponent<Parts>(), ...);
        auto& counter = enemy->addComponent<Counter>();
        counter.walking = &walking;
        counter.reached = &reached;
        hub->EventEnemyWalking.subscribe(&counter, &Counter::walk);
        hub->EventEnemyReachedNavTarget.subscribe(&counter, &Counter::reach);
        enemy->setActive(true);
    }
    // The hub receives the transform, not the position, so moving the player later also moves the
    // target.
    void hunt(Vec3 at) {
        target.transform().setPosition(at);
        hub->CallEventEnemySetNavTarget(&target.transform());
    }
    // Compares on the ground plane only, so a difference in height between the agent and the mesh
    // does not count.
    float flat(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, 0, a.z - b.z}.length(); }
};

}  // namespace

TEST_F(EnemyNavigation, ATargetJustPastTheStoppingDistanceIsChasedWithoutWalking) {
    // The target is 2.05 m away and the stopping distance is 2, so only 0.05 m is left to go:
    // enough for a path, yet no walking event and no route flag.
    spawn<Enemy_NavPersue>({0, 0, 0}, 2);
    hunt({2.05f, 0, 0});
    t.frames(1);
    ASSERT_TRUE(agent->hasPath());
    EXPECT_NEAR(flat(agent->destination(), {2.05f, 0, 0}), 0, 0.05f);
    EXPECT_EQ(walking, 0);
    EXPECT_FALSE(hub->isOnRoute);

    hunt({6, 0, 0});
    t.run(0.25);  // one chase step at most 0.2 s later
    EXPECT_GE(walking, 1);
    EXPECT_TRUE(hub->isOnRoute);
}

TEST_F(EnemyNavigation, AChasingEnemyArrivesAtItsStoppingDistanceAndSaysSoOnce) {
    spawn<Enemy_NavPersue, EnemyNac_DestinationReached>({-8, 0, 0}, 1.5f);
    hunt({8, 0, 0});
    // The enemy has 16 - 1.5 = 14.5 m to cover in these 8 s and should end near x 6.5.
    t.run(8);
    EXPECT_NEAR(flat(enemy->transform().position(), {8, 0, 0}), 1.5f, 0.3f);
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(hub->isOnRoute);
}

TEST_F(EnemyNavigation, EachHitPausesForItsOwnPauseTimeAndTheFirstRestartClearsThePause) {
    spawn<Enemy_NavPause>({0, 0, 0}, 0);
    agent->setDestination({10, 0, 0});
    hub->CallEventEnemyDeductHealth(10);
    EXPECT_TRUE(hub->isNavPaused);
    EXPECT_FALSE(agent->hasPath());
    t.run(0.5);
    hub->CallEventEnemyDeductHealth(10);
    // The clock is now at 0.95 s, just short of the first hit's restart.
    t.run(0.45);
    EXPECT_TRUE(hub->isNavPaused);
    t.run(0.1);  // past 1 s: the first hit's restart
    EXPECT_FALSE(hub->isNavPaused);
    // Set by hand so that the second restart has something to clear; by the next check the clock
    // stands at 1.55 s.
    hub->isNavPaused = true;
    t.run(0.5);  // past 1.5 s: the second hit's restart clears it once more
    EXPECT_FALSE(hub->isNavPaused);
}

TEST_F(EnemyNavigation, WanderNeverGivesADestinationWhileThereIsATarget) {
    spawn<Enemy_NavWander>({0, 0, 0}, 0);
    hunt({5, 0, 5});
    t.run(3);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(walking, 0);
}

TEST_F(EnemyNavigation, AnEnemyThatLosesItsTargetWalksOnAndWandersOnlyAfterArriving) {
    spawn<Enemy_NavPersue, Enemy_NavWander, EnemyNac_DestinationReached>({-8, 0, 0}, 1);
    // A small sphere, so that most wander points lie within a metre of the floor.
    enemy->getComponent<Enemy_NavWander>()->WanderRange = 3;
    hunt({8, 0, 0});
    t.run(0.3);
    ASSERT_TRUE(hub->isOnRoute);
    hub->CallEventEnemyLossTarget();
    target.transform().setPosition({-15, 0, 15});  // gone elsewhere; no one tells the enemy
    const int walksWhileChasing = walking;
    // Steps frame by frame and stops at the first arrival, so wandering has had no time to move
    // the enemy or raise a walk before the checks. The 400 frames only bound the wait.
    for (int i = 0; i < 400 && reached == 0; ++i) t.frames(1);
    ASSERT_EQ(reached, 1);
    // Arriving 1 m from the old spot, not from where the player went, shows that the agent kept
    // its last destination.
    EXPECT_NEAR(flat(enemy->transform().position(), {8, 0, 0}), 1, 0.3f);
    EXPECT_EQ(walking, walksWhileChasing);  // wander waited while it was on its way
    t.run(3);
    EXPECT_GT(walking, walksWhileChasing);
    EXPECT_GT(flat(agent->destination(), {8, 0, 0}), 0.05f);
}

TEST_F(EnemyNavigation, AWanderPointIsNeverFartherThanTheRangePlusOneMetre) {
    spawn<Enemy_NavWander>({3, 0, -2}, 0);
    auto* wander = enemy->getComponent<Enemy_NavWander>();
    wander->WanderRange = 6;
    int found = 0;
    for (int i = 0; i < 300; ++i) {
        Vec3 result;
        // The range of 100 passed in does not widen the result: the limit of 7 comes from
        // WanderRange, 6 + 1. A miss hands the starting point back in result.
        bool hit = wander->RandomWanderTarget({3, 0, -2}, 100, result);
        found += hit;
        if (hit) EXPECT_LE(distance(result, {3, 0, -2}), 7.0f);
        else EXPECT_EQ(result, (Vec3{3, 0, -2}));
    }
    EXPECT_GT(found, 10);  // points near the floor's height are found
}

TEST_F(EnemyNavigation, DeathSwitchesTheMoversOffButLeavesAPauseStanding) {
    spawn<Enemy_NavPersue, Enemy_NavWander, EnemyNac_DestinationReached, Enemy_NavPause>({0, 0, 0}, 0);
    hub->CallEventEnemyDeductHealth(5);
    hub->CallEventEnemyDie();
    EXPECT_FALSE(enemy->getComponent<Enemy_NavPersue>()->enabled());
    EXPECT_FALSE(enemy->getComponent<Enemy_NavWander>()->enabled());
    EXPECT_FALSE(enemy->getComponent<EnemyNac_DestinationReached>()->enabled());
    EXPECT_TRUE(enemy->getComponent<Enemy_NavPause>()->enabled());
    // Well past the 1 s a pause lasts in the hit test above, yet the flag stands: after death the
    // restart no longer clears it, although the pause component is still enabled.
    t.run(2);
    EXPECT_TRUE(hub->isNavPaused);
    EXPECT_TRUE(agent->enabled());
}

TEST_F(EnemyNavigation, WithoutAnAgentChaseWanderAndPauseDoNothing) {
    // The last argument leaves the agent out, so the parts have to cope with finding none on their
    // object.
    spawn<Enemy_NavPersue, Enemy_NavWander, Enemy_NavPause>({0, 0, 0}, 0, false);
    hunt({5, 0, 0});
    hub->CallEventEnemyDeductHealth(5);
    t.run(1);
    EXPECT_FALSE(hub->isOnRoute);
    EXPECT_FALSE(hub->isNavPaused);
    EXPECT_EQ(walking, 0);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}
