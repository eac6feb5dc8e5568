/*
 * Checks how a character controller walks, slides, climbs, falls and reports what it runs into. A
 * test moves the controller by a small displacement, steps the world once and repeats, then reads
 * position, grounded state, velocity or logged hits. The callers supply gravity themselves, as a
 * downward part of each displacement chosen from isGrounded(). The Walker fixture serves the plain
 * cases, while tests that compare several settings build a new scene for each so that nothing
 * carries over.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "engine/physics/contact.h"
#include "engine/physics/mesh_collider.h"
#include "physics_test.h"

using eng::Vec3;
using testing_support::PhysicsScene;

namespace {

// Keeps a copy of each hit, so a test can look at it after the moves are over. It must sit on the
// controller's own object to receive the callback.
struct HitLog : eng::Component {
    std::vector<eng::ControllerHit> hits;
    void onControllerHit(const eng::ControllerHit& h) override { hits.push_back(h); }
    bool hit(const std::string& name) const {
        for (const auto& h : hits)
            if (h.collider && h.collider->object().name == name) return true;
        return false;
    }
};

// Members are built in order: the scene, the floor, the player, then its components, each made
// from one before it.
struct Walker : ::testing::Test {
    PhysicsScene s;
    eng::SceneObject& floor = s.floor();
    eng::SceneObject& player = s.t.object("Player");
    eng::CharacterController& cc = player.addComponent<eng::CharacterController>();
    HitLog& log = player.addComponent<HitLog>();

    void SetUp() override {
        // With the centre 1 m up and a 2 m capsule, the object's origin lies at the feet, so
        // standing on the floor reads as y = 0 give or take the skin.
        cc.center = {0, 1, 0};
        player.transform().setPosition({0, 0.2f, 0});
        s.t.frames(1);
    }
    // Walks with gravity for `seconds`, like a player would.
    void walk(Vec3 velocity, double seconds) {
        // The same 0.02 s that one frame steps, so a displacement of velocity * dt gives the
        // intended speed.
        const float dt = 0.02f;
        float fall = 0;
        // Adding 0.5 rounds to the nearest whole step, so 0.5 s is 25 steps even when the division
        // lands just below.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
            // On the ground a steady 1 m/s downwards keeps the capsule pressed to the floor, so
            // the next move finds it again. In the air the speed grows by 0.4 m/s a step.
            fall = cc.isGrounded() ? -1.0f : fall - 20 * dt;
            cc.move(Vec3{velocity.x, fall, velocity.z} * dt);
            s.t.frames(1);
        }
    }
};

}  // namespace

TEST_F(Walker, StandsOnTheFloorAndIsGrounded) {
    walk({}, 0.5);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(player.transform().position().y, 0, cc.skinWidth + 0.01f);
    EXPECT_TRUE(log.hit("Floor"));
}

TEST_F(Walker, SlidesAlongAWallItRunsIntoAtAnAngle) {
    s.box("Wall", {0, 1, 3}, {20, 2, 1});
    walk({2, 0, 4}, 1.5);
    Vec3 p = player.transform().position();
    // The wall's near face is at z = 2.5, so the capsule's centre must stop a radius short of it.
    // Unhindered, the walk would cover 6 m.
    EXPECT_LT(p.z, 2.5f - cc.radius + 0.01f);
    EXPECT_GT(p.z, 1.8f);
    EXPECT_NEAR(p.x, 3, 0.3);  // the sideways part of the walk goes on
    ASSERT_TRUE(log.hit("Wall"));
    const auto& hit =
        *std::find_if(log.hits.begin(), log.hits.end(), [](auto& h) { return h.collider->object().name == "Wall"; });
    // The normal points from the wall back towards the player.
    EXPECT_NEAR(hit.normal.z, -1, 1e-2);
    EXPECT_NEAR(hit.moveDirection.length(), 1, 1e-3);
    EXPECT_EQ(hit.controller.get(), &cc);
}

TEST_F(Walker, ClimbsAStepLowerThanItsStepOffsetButNotAHigherOne) {
    struct Case {
        float height;
        bool climbs;
    };
    // The two heights lie on either side of the default step offset. Each gets its own scene, so
    // the fixture's floor and player play no part.
    for (Case c : {Case{0.25f, true}, Case{0.45f, false}}) {
        PhysicsScene fresh;
        fresh.floor();
        fresh.box("Step", {0, c.height / 2, 3}, {6, c.height, 2});
        eng::SceneObject& p = fresh.t.object("Player");
        auto& controller = p.addComponent<eng::CharacterController>();
        controller.center = {0, 1, 0};
        fresh.t.frames(1);
        for (int i = 0; i < 55; ++i) {  // to z = 3.3, over the step's middle
            controller.move({0, -0.02f, 0.06f});
            fresh.t.frames(1);
        }
        Vec3 pos = p.transform().position();
        // The step covers z = 2 to 4. A climber ends near 3.3, and one that is stopped stays in
        // front of 2.
        EXPECT_EQ(pos.z > 2.5f, c.climbs) << "step " << c.height << " reached z " << pos.z;
        if (c.climbs) {
            EXPECT_NEAR(pos.y, c.height, controller.skinWidth + 0.02f);
        }
    }
}

TEST_F(Walker, WalksUpAGentleSlopeButNotUpOneSteeperThanItsLimit) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{30, true}, Case{60, false}}) {
        PhysicsScene fresh;
        fresh.floor();
        eng::SceneObject& r = fresh.t.object("Ramp");
        float t = std::tan(c.degrees * eng::kDegToRad);
        // The ramp rises from y = 0 at z = 2 to 8 * tan(angle) at z = 10. The corners are ordered
        // so that both triangles face up and towards the player.
        r.addComponent<eng::MeshCollider>().setMesh({{-3, 0, 2}, {3, 0, 2}, {-3, 8 * t, 10}, {3, 8 * t, 10}}, {0, 2, 1, 1, 2, 3});
        eng::SceneObject& p = fresh.t.object("Player");
        auto& controller = p.addComponent<eng::CharacterController>();
        controller.center = {0, 1, 0};
        fresh.t.frames(1);
        // These moves add up to 7.5 m forwards. On the 30 degree ramp that is up to 5.5 m past its
        // foot and about 3.2 m high, well over the 1.5 m that tells climbing from being held back.
        for (int i = 0; i < 150; ++i) {
            controller.move({0, -0.04f, 0.05f});
            fresh.t.frames(1);
        }
        float y = p.transform().position().y;
        EXPECT_EQ(y > 1.5f, c.climbs) << c.degrees << "° reached height " << y;
    }
}

TEST_F(Walker, ReportsItsVelocityAndIsAirborneWhenItWalksOffAnEdge) {
    walk({0, 0, 3}, 0.5);
    EXPECT_NEAR(cc.velocity().z, 3, 0.05);
    walk({0, 0, 0}, 0.1);
    // The floor ends at z = 20, so nothing lies below the player here.
    player.transform().setPosition({0, 5, 30});  // beyond the floor's edge
    walk({}, 0.2);
    EXPECT_FALSE(cc.isGrounded());
    // Ten steps bring the falling speed to at least 4 m/s, whether or not the first one still
    // counts as grounded.
    EXPECT_LT(cc.velocity().y, -1);
}

TEST_F(Walker, StopsUnderACeilingWhenJumping) {
    s.box("Ceiling", {0, 2.6f, 0}, {4, 0.2f, 4});
    walk({}, 0.2);
    // The ceiling's underside is at 2.5 m and the head at 2 m, so a 1 m jump in a single move has
    // to be cut short at about half.
    int flags = cc.move({0, 1, 0});
    EXPECT_TRUE(flags & eng::CollidedAbove);
    EXPECT_LT(player.transform().position().y + 2, 2.5f + 0.01f);
}

TEST_F(Walker, TakesANewHeightAtRunTime) {
    s.box("Ceiling", {0, 2.6f, 0}, {4, 0.2f, 4});
    cc.setHeight(1);
    // The centre is lowered with the height, to half of it, which keeps the feet at the object's
    // origin.
    cc.setCenter({0, 0.5f, 0});
    walk({}, 0.2);
    // The shorter capsule's top reaches 1.8 m, clear of the underside at 2.5 m. At the old height
    // of 2 m it would reach 2.8 and collide.
    EXPECT_FALSE(cc.move({0, 0.8f, 0}) & eng::CollidedAbove);
    EXPECT_NEAR(player.transform().position().y, 0.8f, 0.1f);
}

TEST_F(Walker, RefusesANonFiniteMoveWithAnErrorNamingTheObject) {
    Vec3 before = player.transform().position();
    cc.move({std::nanf(""), 0, 0});
    EXPECT_EQ(player.transform().position(), before);
    EXPECT_TRUE(s.t.log().contains("[/Player] refused a move"));
}

TEST_F(Walker, ReportsTheBodyOfACrateItRunsInto) {
    eng::SceneObject& crate = s.box("Crate", {0, 0.5f, 3}, {1, 1, 1});
    auto& body = crate.addComponent<eng::Rigidbody>();
    walk({0, 0, 3}, 1);
    ASSERT_TRUE(log.hit("Crate"));
    auto it = std::find_if(log.hits.begin(), log.hits.end(), [](auto& h) { return h.collider->object().name == "Crate"; });
    EXPECT_EQ(it->rigidbody.get(), &body);
    // The downward part of the walk tilts the direction: (0, -1, 3) at unit length has a z of
    // 0.95, so the bound lies a little under that.
    EXPECT_GT(it->moveDirection.z, 0.9f);
}

// The capsule's round bottom can come to rest on a kerb's rim, touching it at a slant:
// it stands there and steps up, rather than hanging on the rim for good.
TEST(WalkerAtAKerb, StepsUpFromTheKerbsRimItCameToRestOn) {
    // The kerb's near face is at z = 3.95. With a radius of 0.4 the capsule starts just short of
    // it at 3.5, and at 3.6 and 3.64 already reaches over its rim.
    for (float startZ : {3.5f, 3.6f, 3.64f}) {
        PhysicsScene s;
        s.floor();
        // The kerb's top is at 0.17 m, 0.02 m above the pavement, which begins inside it at z = 4
        // and runs on to 7.2.
        for (auto [name, at, size] : {std::tuple{"Kerb", Vec3{0, 0.085f, 4.05f}, Vec3{64, 0.17f, 0.2f}},
                                      std::tuple{"Pavement", Vec3{0, 0.075f, 5.6f}, Vec3{64, 0.15f, 3.2f}}}) {
            eng::SceneObject& o = s.t.object(name);
            o.transform().setPosition(at);
            o.transform().setLocalScale(size);
            o.addComponent<eng::BoxCollider>();
        }
        eng::SceneObject& p = s.t.object("Player");
        auto& controller = p.addComponent<eng::CharacterController>();
        controller.center = {0, 1, 0};
        controller.radius = 0.4f;
        controller.stepOffset = 0.4f;
        p.transform().setPosition({0, 0.024f, startZ});
        s.t.frames(1);
        // The player's rig: a fall that keeps its speed on landing, walking at 4 m/s.
        float fall = -2;
        for (int i = 0; i < 50; ++i) {
            // Unlike Walker::walk, landing does not reset the fall, so the capsule is pushed down
            // at 2 m/s or more the whole way.
            if (!controller.isGrounded()) fall -= 20 * 0.02f;
            controller.move(Vec3{0, fall, 4} * 0.02f);
            s.t.frames(1);
        }
        // Past z = 5 the player has the kerb behind it and stands on the pavement.
        EXPECT_GT(p.transform().position().z, 5) << "from z " << startZ;
        EXPECT_NEAR(p.transform().position().y, 0.15f, controller.skinWidth + 0.02f) << "from z " << startZ;
    }
}

TEST(WalkerUnderACeiling, PassesUnderEveryCeilingAboveItsHeadAndStopsAtOneBelow) {
    // The player's capsule: 2 m tall, 0.4 m round, climbing 0.4 m steps.
    for (float ceiling : {1.9f, 2.1f, 2.2f, 2.22f, 2.25f, 2.28f, 2.3f, 2.32f, 2.35f, 2.4f, 2.45f, 2.5f, 3.0f}) {
        PhysicsScene s;
        s.floor();
        s.box("Ceiling", {0, ceiling + 0.25f, 6}, {10, 0.5f, 6});  // its underside at `ceiling`, from z = 3 on
        eng::SceneObject& p = s.t.object("Player");
        auto& cc = p.addComponent<eng::CharacterController>();
        cc.center = {0, 1, 0};
        cc.radius = 0.4f;
        cc.stepOffset = 0.4f;
        s.t.frames(1);
        float fall = 0;
        for (int i = 0; i < 100; ++i) {  // 2 s at 4 m/s
            fall = cc.isGrounded() ? -1.0f : fall - 20 * 0.02f;
            cc.move(Vec3{0, fall, 4} * 0.02f);
            s.t.frames(1);
        }
        const Vec3 at = p.transform().position();
        // The 100 moves of 0.08 m end at z = 8, still under the ceiling, which spans z = 3 to 9.
        // Any hitch on the way would show as missing distance.
        if (ceiling > 2) {
            EXPECT_NEAR(at.z, 8, 0.05) << "ceiling at " << ceiling << " m";
        } else {
            EXPECT_LT(at.z, 3) << "ceiling at " << ceiling << " m";
        }
        EXPECT_NEAR(at.y, 0, cc.skinWidth + 0.01f) << "ceiling at " << ceiling << " m";
    }
}

// Between two round bodies on the ground (the dead, say) the capsule's sweep down meets
// them before the floor, each too steep to stand on: it stands there and steps out over
// one, rather than hanging neither grounded nor moving.
TEST(WalkerBetweenTwoBodies, StandsBetweenThemAndStepsOutOverOne) {
    PhysicsScene s;
    s.floor();
    // The balls have no Rigidbody, so they stay put. When the capsule stands on the floor, the
    // centre of its round bottom is 0.559 m from each ball's centre, a mere 9 mm more than the two
    // radii together.
    for (float z : {-0.5f, 0.5f}) {
        eng::SceneObject& body = s.t.object("Body");
        body.transform().setPosition({0, 0.15f, z});
        body.addComponent<eng::SphereCollider>().setRadius(0.15f);
    }
    eng::SceneObject& p = s.t.object("Player");
    auto& controller = p.addComponent<eng::CharacterController>();
    controller.center = {0, 1, 0};
    controller.radius = 0.4f;
    controller.stepOffset = 0.4f;
    p.transform().setPosition({0, 0.5f, 0});
    s.t.frames(1);
    // Kept outside the lambda, so the falling speed carries over from the first walk to the
    // second.
    float fall = 0;
    auto walk = [&](Vec3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            fall = controller.isGrounded() ? -1.0f : fall - 20 * 0.02f;
            controller.move(Vec3{velocity.x, fall, velocity.z} * 0.02f);
            s.t.frames(1);
        }
    };
    walk({}, 25);
    EXPECT_TRUE(controller.isGrounded());
    // Fifty steps at 4 m/s cover 4 m if nothing stops them. Half of that is enough to show that
    // the ball was crossed.
    walk({0, 0, 4}, 50);
    EXPECT_GT(p.transform().position().z, 2);
    EXPECT_NEAR(p.transform().position().y, 0, controller.skinWidth + 0.02f);
}

// A slope too steep to stand on is slid down to its foot, not hung on.
TEST(WalkerOnASteepSlope, SlidesDownToItsFoot) {
    PhysicsScene s;
    s.floor();
    const float t = std::tan(60 * eng::kDegToRad);
    s.t.object("Ramp").addComponent<eng::MeshCollider>().setMesh({{-3, 0, 2}, {3, 0, 2}, {-3, 8 * t, 10}, {3, 8 * t, 10}},
                                                                 {0, 2, 1, 1, 2, 3});
    eng::SceneObject& p = s.t.object("Player");
    auto& controller = p.addComponent<eng::CharacterController>();
    controller.center = {0, 1, 0};
    // The slope is about 5.2 m high at z = 5, so the player starts just above it.
    p.transform().setPosition({0, 6, 5});
    s.t.frames(1);
    float fall = 0;
    for (int i = 0; i < 100; ++i) {
        fall = controller.isGrounded() ? -1.0f : fall - 20 * 0.02f;
        // The moves point straight down, so any travel along z towards the foot comes from the
        // sliding.
        controller.move(Vec3{0, fall, 0} * 0.02f);
        s.t.frames(1);
    }
    EXPECT_TRUE(controller.isGrounded());
    EXPECT_NEAR(p.transform().position().y, 0, controller.skinWidth + 0.02f);
}
