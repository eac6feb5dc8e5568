/*
 * Checks which touches are reported to components, and which layers and triggers let things pass.
 * A TouchLog on an object turns the callbacks it receives into strings, so tests can count events
 * and check their order after the world has run. Solid touches arrive as contacts, and trigger
 * overlaps as enter, stay and exit. Where both objects carry a log, the two sides of a touch are
 * compared.
 */
#include <gtest/gtest.h>

#include "engine/physics/contact.h"
#include "physics_test.h"

using testing_support::PhysicsScene;

namespace {

// Event names are the kind, a space and the other object's name, and count() matches the whole
// string. Contacts are also copied, so their points can be read after the callback has returned.
struct TouchLog : eng::Component {
    std::vector<std::string> events;
    std::vector<eng::Contact> contacts;
    void onTriggerEnter(eng::Collider& c) override { events.push_back("enter " + c.object().name); }
    void onTriggerStay(eng::Collider& c) override { events.push_back("stay " + c.object().name); }
    void onTriggerExit(eng::Collider& c) override { events.push_back("exit " + c.object().name); }
    void onContact(const eng::Contact& c) override {
        events.push_back("contact " + c.collider->object().name);
        contacts.push_back(c);
    }
    int count(const std::string& what) const { return static_cast<int>(std::count(events.begin(), events.end(), what)); }
};

}  // namespace

TEST(Contacts, ABodyFallingOnTheFloorReportsOneTouchWithPointsNormalAndSpeed) {
    PhysicsScene s;
    auto& floorLog = s.floor().addComponent<TouchLog>();
    eng::Rigidbody& ball = s.ball("Ball", {0, 3, 0});
    auto& ballLog = ball.object().addComponent<TouchLog>();
    // The ball lands after about 0.7 s and lies on the floor for much of the rest, yet a single
    // contact may be logged on each side.
    s.t.run(2);

    // Asserted, not just expected, because front() below needs at least one contact.
    ASSERT_EQ(ballLog.count("contact Floor"), 1);
    EXPECT_EQ(floorLog.count("contact Ball"), 1);
    const eng::Contact& hit = ballLog.contacts.front();
    ASSERT_FALSE(hit.points.empty());
    // Seen from the ball, the normal points up, away from the floor.
    EXPECT_NEAR(hit.points[0].normal.y, 1, 1e-3);
    EXPECT_NEAR(hit.points[0].point.y, 0, 0.1);  // within a step's sinking
    EXPECT_LT(hit.relativeVelocity.y, -5);       // about √(2 g 2.5) downwards, before the bounce
    // The field holds the other side's body. The floor has none, while the floor's own log must
    // name the ball's.
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(floorLog.contacts.front().rigidbody.get(), &ball);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

TEST(Contacts, ATriggerReportsEnterThenStayEveryStepThenExit) {
    PhysicsScene s;
    eng::SceneObject& zone = s.box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.getComponent<eng::BoxCollider>()->setTrigger(true);
    auto& zoneLog = zone.addComponent<TouchLog>();
    eng::Rigidbody& ball = s.ball("Ball", {0, 0, -5});
    ball.useGravity = false;
    auto& ballLog = ball.object().addComponent<TouchLog>();
    s.t.frames(1);
    ball.setVelocity({0, 0, 5});
    s.t.run(2.2);  // through the zone and out

    ASSERT_EQ(zoneLog.count("enter Ball"), 1);
    EXPECT_EQ(zoneLog.count("exit Ball"), 1);
    EXPECT_EQ(ballLog.count("enter Zone"), 1);
    EXPECT_EQ(ballLog.count("contact Zone"), 0);
    // Inside for (2 + 1) m at 5 m/s: about 30 steps, all of them stays but the first.
    EXPECT_NEAR(zoneLog.count("stay Ball"), 29, 2);
    EXPECT_EQ(zoneLog.events.front(), "enter Ball");
    EXPECT_EQ(zoneLog.events.back(), "exit Ball");
    EXPECT_GT(ball.transform().position().z, 3);  // a trigger does not stop anything
}

TEST(Contacts, ACharacterControllerWalkingIntoAStaticTriggerSetsItOff) {
    PhysicsScene s;
    s.floor();
    eng::SceneObject& zone = s.box("Ladder", {0, 1, 2}, {2, 2, 1});
    zone.getComponent<eng::BoxCollider>()->setTrigger(true);
    auto& zoneLog = zone.addComponent<TouchLog>();
    eng::SceneObject& player = s.t.object("Player");
    player.transform().setPosition({0, 0.1f, 0});
    auto& cc = player.addComponent<eng::CharacterController>();
    cc.center = {0, 1, 0};
    s.t.frames(1);
    // The moves add up to 2.5 m forwards, to the trigger's far face, so the walk ends while still
    // overlapping. The downward part keeps the player on the floor.
    for (int i = 0; i < 50; ++i) {
        cc.move({0, -0.1f, 0.05f});
        s.t.frames(1);
    }
    EXPECT_EQ(zoneLog.count("enter Player"), 1);
    EXPECT_GT(zoneLog.count("stay Player"), 5);
}

TEST(Contacts, LayersThatDoNotCollidePassThroughEachOther) {
    PhysicsScene s;
    // Layer 0 is the helpers' default and so the floor's. The pair is set here as (0, 9) and asked
    // for below as (9, 0), so the order must not matter.
    s.physics.setLayerCollision(0, 9, false);
    s.floor();
    eng::Rigidbody& ghost = s.ball("Ghost", {0, 2, 0}, 0.5f, 9);
    // A second ball on a layer that still collides shows that the floor itself is solid.
    eng::Rigidbody& solid = s.ball("Solid", {3, 2, 0}, 0.5f, 8);
    s.t.run(1.5);
    EXPECT_LT(ghost.transform().position().y, -2);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
    EXPECT_FALSE(s.physics.layersCollide(9, 0));
    EXPECT_TRUE(s.physics.layersCollide(9, 8));
}

TEST(Contacts, AnObjectMovedToAnotherLayerAtRunTimeTakesThatLayersCollisions) {
    PhysicsScene s;
    s.physics.setLayerCollision(0, 9, false);
    s.floor();
    eng::Rigidbody& ball = s.ball("Ball", {0, 2, 0});
    s.t.run(1);
    ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    // The ball is already lying on the floor, so the change has to reach a body at rest and take
    // its support away.
    ball.object().layer = 9;
    s.t.run(1);
    EXPECT_LT(ball.transform().position().y, -1);
}

TEST(Contacts, ATriggerOnABodyHearsOfOthersButNotOfItsOwnBody) {
    PhysicsScene s;
    s.floor();
    eng::Rigidbody& ball = s.ball("Ball", {0, 3, 0});
    auto& sense = ball.object().addComponent<eng::BoxCollider>();
    // The sensing box reaches 1.5 m below the ball's centre. If it were solid, the ball would come
    // to rest at y = 1.5 instead of 0.5.
    sense.setSize({3, 3, 3});
    sense.setTrigger(true);
    auto& log = ball.object().addComponent<TouchLog>();
    s.t.run(1.5);
    // The box overlaps the sphere on the same body from the start, and that pair must stay silent.
    EXPECT_EQ(log.count("enter Ball"), 0);
    EXPECT_EQ(log.count("enter Floor"), 1);
    EXPECT_EQ(log.count("contact Floor"), 1);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);  // the trigger holds nothing up
}
