/*
 * Checks how rigid bodies answer to forces, poses, kinematic control, sleep, gravity and the loss
 * of a component. Tests that need one weightless ball share the FloatingBody fixture, while the
 * rest build a scene of their own. A test places its objects, steps the world with frames() or
 * run(), then reads velocities, transforms, queries or the log. Forces and poses are judged after
 * a further step, so the order of set, step and read matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test.h"

using eng::ForceMode;
using eng::Vec3;
using testing_support::PhysicsScene;

namespace {

// The scene is declared first because the ball is created in it. Gravity is off, so the speeds
// read back come from the test's own pushes alone.
struct FloatingBody : ::testing::Test {
    PhysicsScene s;
    eng::Rigidbody& body = s.ball("Body", {0, 0, 0});
    void SetUp() override {
        body.useGravity = false;
        body.mass = 2;
        // One step passes with these settings in place before a test pushes the body.
        s.t.frames(1);
    }
};

}  // namespace

TEST_F(FloatingBody, EachForceModeChangesTheVelocityByItsOwnRule) {
    struct Case {
        ForceMode mode;
        float expected;  // speed after one step of a push of 10 on a body of mass 2
    };
    // The step length is read from the clock rather than assumed. At 0.02 s the four rules give
    // 0.1, 0.2, 5 and 10 m/s: only Force and Acceleration scale with the step, and only Force and
    // Impulse divide by the mass.
    const float step = s.t.world().clock().fixedDeltaTime();
    const Case cases[] = {
        {ForceMode::Force, 10 / 2.0f * step},
        {ForceMode::Acceleration, 10 * step},
        {ForceMode::Impulse, 10 / 2.0f},
        {ForceMode::VelocityChange, 10},
    };
    for (const Case& c : cases) {
        // The speed left by the case before is cleared, or the results would add up.
        body.setVelocity({});
        body.addForce({10, 0, 0}, c.mode);
        s.t.frames(1);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-3) << static_cast<int>(c.mode);
    }
}

TEST_F(FloatingBody, RelativeForcesPushAlongTheBodysOwnAxes) {
    // A quarter turn about y carries the body's own z axis onto world x, so a push along local z
    // must show up as world x speed.
    body.transform().setEulerAngles({0, 90, 0});
    s.t.frames(1);
    body.addRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    s.t.frames(1);
    EXPECT_NEAR(body.velocity().x, 4, 1e-3);
    EXPECT_NEAR(body.velocity().z, 0, 1e-3);
}

TEST_F(FloatingBody, FrozenAxesNeitherMoveNorTurn) {
    body.constraints = eng::FreezePositionY | eng::FreezeRotation;
    s.t.frames(1);
    // The push has equal x and y parts. With y frozen, only x may act: 3 m/s for one second gives
    // 3 m, less a little damping.
    body.addForce({3, 3, 0}, ForceMode::VelocityChange);
    body.addTorque({0, 50, 0}, ForceMode::VelocityChange);
    s.t.run(1);
    EXPECT_NEAR(body.transform().position().y, 0, 1e-4);
    EXPECT_NEAR(body.transform().position().x, 3, 0.1);
    EXPECT_NEAR(body.angularVelocity().y, 0, 1e-4);
}

TEST_F(FloatingBody, AngularVelocityReadsBackInDegreesPerSecond) {
    body.setAngularVelocity({0, 90, 0});
    s.t.run(1);
    // The body's angular damping wears the spin down: after one second 90 * exp(-0.05) is about
    // 85.6 degrees per second.
    EXPECT_NEAR(body.angularVelocity().y, 90 * std::exp(-0.05f), 2);
    // The angle is the sum of a decaying speed, 90 * (1 - exp(-0.05)) / 0.05, or about 87.8
    // degrees instead of a full 90.
    EXPECT_NEAR(body.transform().eulerAngles().y, 88, 3);
}

TEST_F(FloatingBody, NonFiniteForcesAreRefusedWithAnErrorNamingTheObject) {
    float inf = INFINITY;
    body.addForce({inf, 0, 0});
    body.setVelocity({0, std::nanf(""), 0});
    s.t.frames(2);
    EXPECT_EQ(body.transform().position(), Vec3{});
    // One line for the force and one for the velocity. The exact count also shows that the two
    // steps after them add no more.
    EXPECT_EQ(s.t.log().countContaining("[/Body] refused a"), 2u);
}

TEST(Bodies, APoseThatIsNotAFiniteNumberIsRefusedAndTheObjectPutBack) {
    PhysicsScene s;
    s.floor();
    eng::Rigidbody& ball = s.ball("Ball", {0, 0.5f, 0});
    eng::SceneObject& wall = s.box("Wall", {5, 1, 0}, {1, 2, 1});
    // The ball starts touching the floor, whose top is at y = 0, and gets half a second to settle,
    // so its position can be compared exactly afterwards.
    s.t.run(0.5);
    Vec3 before = ball.transform().position();
    ball.transform().setLocalRotation({std::nanf(""), 0, 0, 1});
    wall.transform().setLocalRotation({0, INFINITY, 0, 1});
    s.t.frames(3);
    EXPECT_EQ(ball.transform().position(), before);
    EXPECT_EQ(ball.transform().rotation(), eng::Quat::identity());
    EXPECT_EQ(wall.transform().rotation(), eng::Quat::identity());
    // Three steps pass but one line is logged, since the bad rotation is replaced and so is not
    // met again on the next step.
    EXPECT_EQ(s.t.log().countContaining("[/Ball] refused a rotation"), 1u);
    EXPECT_EQ(s.t.log().countContaining("[/Wall] refused a pose"), 1u);
}

TEST(Bodies, AnExplosionPushesBodiesInsideItsRadiusAwayAndUpAndLeavesOthers) {
    PhysicsScene s;
    eng::Rigidbody& near = s.ball("Near", {2, 0, 0});
    eng::Rigidbody& edge = s.ball("Edge", {4, 0, 0});
    eng::Rigidbody& far = s.ball("Far", {6, 0, 0});
    // Without gravity, the blast is the only source of speed, and the body out of reach must read
    // exactly zero.
    for (eng::Rigidbody* b : {&near, &edge, &far}) b->useGravity = false;
    s.t.frames(1);
    for (eng::Rigidbody* b : {&near, &edge, &far}) b->addExplosionForce(10, {0, 0, 0}, 5, 3, ForceMode::VelocityChange);
    s.t.frames(1);
    // Pushed from 3 m below the centre: away and upwards, falling off with distance.
    EXPECT_GT(near.velocity().x, 0);
    EXPECT_GT(near.velocity().y, 0);
    // The falloff uses the distance to the real centre, not to the point 3 m below it: at 2 m of a
    // 5 m radius, 10 * 0.6 = 6 m/s. Measured from the lowered point, 3.6 m away, it would be about
    // 2.8.
    EXPECT_NEAR(near.velocity().length(), 10 * (1 - 2 / 5.0f), 1e-2);
    // At 4 m a fifth of the strength is left, 2 m/s.
    EXPECT_NEAR(edge.velocity().length(), 10 * (1 - 4 / 5.0f), 1e-2);
    EXPECT_EQ(far.velocity(), Vec3{});
}

TEST(Bodies, AKinematicBodyFollowsItsTransformAndShovesDynamicOnes) {
    PhysicsScene s;
    s.floor();
    eng::SceneObject& pusher = s.box("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    eng::Rigidbody& kinematic = pusher.addComponent<eng::Rigidbody>();
    kinematic.isKinematic = true;
    eng::SceneObject& crate = s.box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.addComponent<eng::Rigidbody>();
    s.t.frames(1);
    // Sixty moves of 0.05 m carry the pusher 3 m, from x = -3 to 0. The unit boxes meet when its
    // centre reaches x = -1, after 40 of them.
    for (int i = 0; i < 60; ++i) {
        pusher.transform().translate({0.05f, 0, 0});
        s.t.frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0, 1e-4);
    // With the pusher at 0, its front face is at x = 0.5, so a crate of half width 0.5 ends near x
    // = 1. The bound leaves room for some overlap.
    EXPECT_GT(crate.transform().position().x, 0.8f);
}

TEST(Bodies, AKinematicBodyLetGoStartsAtRestWhereverItWasMovedFrom) {
    PhysicsScene s;
    eng::SceneObject& bone = s.box("Bone", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
    eng::Rigidbody& body = bone.addComponent<eng::Rigidbody>();
    body.isKinematic = true;
    // Gravity would give the body speed of its own after release and hide any that was left from
    // the moves.
    body.useGravity = false;
    s.t.frames(1);
    for (int i = 0; i < 5; ++i) {
        bone.transform().translate({0.2f, 0, 0});  // 10 m/s, as a swinging limb
        s.t.frames(1);
    }
    body.isKinematic = false;
    s.t.frames(1);
    // The resting place is taken one step after the release. From there the body may not drift,
    // although it was being moved at 10 m/s a moment before.
    const Vec3 released = bone.transform().position();
    s.t.run(0.5);
    EXPECT_EQ(body.velocity(), Vec3{});
    EXPECT_NEAR(distance(bone.transform().position(), released), 0, 1e-4);
}

TEST(Bodies, ABodyAtRestFallsAsleepAndWakesWhenPushed) {
    PhysicsScene s;
    s.floor();
    eng::Rigidbody& ball = s.ball("Ball", {0, 0.5f, 0});
    eng::Rigidbody& bone = s.ball("Bone", {2, 0.5f, 0});
    bone.isKinematic = true;
    // The bone spends two steps as a kinematic body first, so the test covers falling asleep after
    // a change of kind as well as the plain case.
    s.t.frames(2);
    bone.isKinematic = false;  // let go, as a ragdoll's bone is
    s.t.run(3);
    EXPECT_TRUE(ball.isSleeping());
    EXPECT_TRUE(bone.isSleeping());
    // Two steps at 2 m/s move the ball about 0.04 m, clearly past the 0.01 m asked for below.
    ball.addForce({0, 0, 2}, ForceMode::VelocityChange);
    s.t.frames(2);
    EXPECT_FALSE(ball.isSleeping());
    EXPECT_GT(ball.transform().position().z, 0.01f);
}

TEST(Bodies, GravityCanBeSwitchedOffAndOnPerBodyAtRunTime) {
    PhysicsScene s;
    eng::Rigidbody& ball = s.ball("Ball", {0, 10, 0});
    ball.useGravity = false;
    s.t.run(1);
    EXPECT_NEAR(ball.transform().position().y, 10, 1e-4);
    ball.useGravity = true;
    // A body that has hung still for a second may be asleep, so it is woken to let the gravity
    // act.
    ball.wakeUp();
    s.t.run(1);
    // A fall from rest covers 9.81 / 2 = 4.9 m in the first second. The tolerance takes in damping
    // and the error of stepping.
    EXPECT_NEAR(ball.transform().position().y, 10 - 9.81f / 2, 0.3);
}

TEST(Bodies, RemovingACollidersBodyLeavesTheColliderStandingStill) {
    PhysicsScene s;
    s.floor();
    eng::Rigidbody& ball = s.ball("Ball", {0, 3, 0});
    // The object is fetched while the body exists, since the reference to the body may not be used
    // once it is destroyed.
    eng::SceneObject& o = ball.object();
    // After 0.3 s the ball has dropped less than half a metre and is still in mid-air, so standing
    // still afterwards cannot be the floor's doing.
    s.t.run(0.3);
    s.t.world().destroy(ball);
    s.t.frames(1);
    float y = o.transform().position().y;
    s.t.run(1);
    // Now static where it was, and still solid to rays.
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->object().name, "Ball");
}

TEST(Bodies, RemovingTheOnlyColliderOfABodyLeavesABodyThatStillFalls) {
    PhysicsScene s;
    eng::Rigidbody& ball = s.ball("Ball", {0, 3, 0});
    s.t.frames(5);
    s.t.world().destroy(*ball.object().getComponent<eng::SphereCollider>());
    s.t.frames(1);
    // No floor is built here, so a ray that finds nothing proves that the sphere has left the
    // world.
    EXPECT_FALSE(eng::Physics::raycast({0, 10, 0}, {0, -1, 0}));
    float y = ball.transform().position().y;
    s.t.run(0.5);
    // Even from rest, half a second of falling covers about 1.2 m, and the body already has some
    // speed.
    EXPECT_LT(ball.transform().position().y, y - 1);
}

TEST(Bodies, ADisabledColliderIsGoneFromQueriesUntilEnabledAgain) {
    PhysicsScene s;
    eng::SceneObject& wall = s.box("Wall", {0, 0, 5}, {2, 2, 1});
    s.t.frames(1);
    wall.getComponent<eng::BoxCollider>()->setEnabled(false);
    // No step runs between the switch and the ray, so disabling and enabling must take effect at
    // once.
    EXPECT_FALSE(eng::Physics::raycast({0, 0, 0}, {0, 0, 1}));
    wall.getComponent<eng::BoxCollider>()->setEnabled(true);
    EXPECT_TRUE(eng::Physics::raycast({0, 0, 0}, {0, 0, 1}));
}
