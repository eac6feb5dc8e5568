/*
 * Sends navigation agents across a 30 m square floor with one crate on it and checks where they
 * end up. The fixture's constructor writes and loads the scene, so the navmesh is there before a
 * test adds its first agent. A test then gives a destination, runs the world for some seconds or
 * frames and compares positions on the ground plane; refusals are also checked through the log.
 */
#include "nav_test.h"

using eng::Vec3;
using nav_test::levelScene;

namespace {

struct Agents : nav_test::NavTest {
    Agents() {
        write("scenes/Yard.json", levelScene(30, true));
        EXPECT_TRUE(eng::Scenes::loadNow("Yard"));
    }
    // The component goes onto an inactive object, so position and stopping distance are already
    // set when the last activation switches the agent on.
    eng::NavMeshAgent& agent(Vec3 at, float stoppingDistance = 0) {
        eng::SceneObject& o = t.object("Walker");
        o.setActive(false);
        o.transform().setPosition(at);
        auto& a = o.addComponent<eng::NavMeshAgent>();
        a.stoppingDistance = stoppingDistance;
        o.setActive(true);
        return a;
    }
    // Leaves height out: {0, 1, 0} and {3, 0, 4} are 5 apart.
    float flat(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, 0, a.z - b.z}.length(); }
};

}  // namespace

TEST_F(Agents, AnAgentWalksToItsDestinationAndStopsAtItsStoppingDistance) {
    struct Case {
        float stoppingDistance;
    };
    for (Case c : {Case{0}, Case{2}}) {
        eng::NavMeshAgent& a = agent({-8, 0, -8}, c.stoppingDistance);
        ASSERT_TRUE(a.setDestination({8, 0, 8}));
        t.run(12);
        Vec3 p = a.transform().position();
        // For a stopping distance of 2 this accepts 1.7 to 2.1 m; for 0 it accepts up to 0.1 m.
        EXPECT_NEAR(flat(p, {8, 0, 8}), c.stoppingDistance - 0.1f, 0.2f) << c.stoppingDistance;
        if (c.stoppingDistance > 0) {
            EXPECT_LT(a.remainingDistance(), c.stoppingDistance);
        }
        t.run(1);
        EXPECT_NEAR(flat(a.transform().position(), p), 0, 0.05f) << "stays stopped";
        t.world().destroy(a.object());
        t.frames(1);
    }
}

TEST_F(Agents, AnAgentWalksAroundAnObstacleAndTurnsToFaceItsWay) {
    eng::NavMeshAgent& a = agent({0, 0, 0});
    ASSERT_TRUE(a.setDestination({6, 0, 0}));     // the crate stands between, at x 2..4
    EXPECT_NEAR(a.remainingDistance(), 6, 0.1f);  // straight while the path is pending
    t.frames(3);
    // Touching the crate's corners at z 1 would already make 2.24 + 2 + 2.24 = 6.47 m, so 6.2
    // tells the bent path from the straight 6 m.
    EXPECT_GT(a.remainingDistance(), 6.2f);  // around the corner
    float furthestAside = 0;
    for (int i = 0; i < 300; ++i) {
        t.frames(1);
        furthestAside = std::max(furthestAside, std::fabs(a.transform().position().z));
    }
    EXPECT_LT(flat(a.transform().position(), {6, 0, 0}), 0.3f);
    EXPECT_GT(furthestAside, 1.0f);
    // It faces where it last walked: towards +x, give or take the last bend.
    EXPECT_GT(a.transform().forward().x, 0.5f);
}

TEST_F(Agents, ADestinationOffTheNavmeshIsRefusedWithAnErrorLineAndNoPath) {
    eng::NavMeshAgent& a = agent({0, 0, -5});
    EXPECT_FALSE(a.setDestination({100, 0, 100}));
    EXPECT_FALSE(a.hasPath());
    EXPECT_TRUE(t.log().contains("nav: [/Walker] was sent to (100.000000, 0.000000, 100.000000), which is off the navmesh"));
    t.run(1);
    EXPECT_NEAR(flat(a.transform().position(), {0, 0, -5}), 0, 1e-3);
}

TEST_F(Agents, AnAgentOffTheNavmeshSaysSoAndTakesNoDestination) {
    eng::NavMeshAgent& a = agent({50, 0, 50});
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_TRUE(t.log().contains("nav: [/Walker] is not on the navmesh"));
    // This destination lies on the floor, so the refusal comes from where the agent stands.
    EXPECT_FALSE(a.setDestination({0, 0, 0}));
}

TEST_F(Agents, ClearingThePathStopsTheAgent) {
    eng::NavMeshAgent& a = agent({-8, 0, -8});
    a.setDestination({8, 0, -8});
    t.run(1);
    a.resetPath();
    EXPECT_EQ(a.remainingDistance(), 0);
    t.run(1);  // it brakes, then stands
    Vec3 p = a.transform().position();
    t.run(1);
    EXPECT_NEAR(flat(a.transform().position(), p), 0, 0.02f);
    // Short of the goal at x 8, so it stopped because the path was cleared and not because it
    // arrived.
    EXPECT_LT(p.x, 6);
}

TEST_F(Agents, ADisabledAgentStandsStillAndGoesOnWhenEnabledAgain) {
    eng::NavMeshAgent& a = agent({-8, 0, -8});
    a.setDestination({8, 0, -8});
    t.run(1);
    a.setEnabled(false);
    Vec3 p = a.transform().position();
    t.run(1);
    // Compared exactly: unlike a cleared path, disabling allows no braking distance.
    EXPECT_EQ(a.transform().position(), p);
    a.setEnabled(true);
    // No destination is given again, so the old one has to outlast the disabling.
    t.run(8);
    EXPECT_LT(flat(a.transform().position(), {8, 0, -8}), 0.3f);
}

TEST_F(Agents, AnAgentMovedByHandWalksOnFromWhereItWasPut) {
    eng::NavMeshAgent& a = agent({-8, 0, -8});
    a.setDestination({8, 0, -8});
    t.run(0.5);
    a.transform().setPosition({-8, 0, 8});
    t.run(10);
    EXPECT_LT(flat(a.transform().position(), {8, 0, -8}), 0.3f);
}

TEST_F(Agents, AgentsKeepApartWhenSentToTheSamePoint) {
    std::vector<eng::NavMeshAgent*> crowd;
    // Starts at x -10, -6, -2, 2, 6 and 10, well apart before they converge.
    for (int i = 0; i < 6; ++i) crowd.push_back(&agent({-10.0f + 4 * static_cast<float>(i), 0, -10}));
    for (auto* a : crowd) a->setDestination({0, 0, 8});
    t.run(10);
    for (std::size_t i = 0; i < crowd.size(); ++i)
        for (std::size_t j = i + 1; j < crowd.size(); ++j)
            EXPECT_GT(flat(crowd[i]->transform().position(), crowd[j]->transform().position()), 0.7f);
}
