/*
 * Drives a sliding door, a character that shoves loose bodies and a swaying weapon holder through
 * simulated frames, then checks positions, velocities and rotations. The door tests set their
 * fields first, wake the doorway with open() and send presses through the input, with the player's
 * body inside or outside the trigger. The shove tests move the controller directly, a step before
 * each frame. The sway test turns a parent object and reads the child's local rotation.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/arsenal/door.h"
#include "game/arsenal/motion.h"
#include "support/test_world.h"

using namespace rotline;

namespace {

// A doorway trigger at the origin sliding a leaf along +x, and the player's body.
struct Doorway : ::testing::Test {
    testing_support::TestWorld t;
    eng::SceneObject& leaf = t.object("Leaf");
    eng::SceneObject& way = asleep(t.object("Doorway"));
    door1& door = way.addComponent<door1>();
    // Both sources sit on one object, so the door is handed each by reference: one loops while the
    // leaf moves, the other sounds the press.
    eng::AudioSource& loop = way.addComponent<eng::AudioSource>();
    eng::AudioSource& action = way.addComponent<eng::AudioSource>();
    eng::SceneObject& player = t.object("Player");

    static eng::SceneObject& asleep(eng::SceneObject& o) {
        o.setActive(false);
        return o;
    }

    Doorway() {
        leaf.transform().setPosition({0, 1, 1});
        way.addComponent<eng::BoxCollider>().isTrigger = true;
        // The trigger reaches 1.5 from the origin on each axis, so a player left at the origin
        // stands in it and one at x = 6 does not.
        way.getComponent<eng::BoxCollider>()->size = {3, 3, 3};
        door.door = &leaf.transform();
        door.myAudioSource = &loop;
        door.myAudioSource2 = &action;
        door.moveSound = eng::SoundRef{"door"};
        door.actionsound = eng::SoundRef{"ui_click"};
        door.moveposition = {2, 0, 0};
        player.tag = "Player";
        player.addComponent<eng::SphereCollider>().radius = 0.4f;
        player.addComponent<eng::Rigidbody>().useGravity = false;
    }

    // Call this after the door's fields and the player's position are set, since it wakes the
    // door. The two frames let the trigger take in a player already standing there before a press
    // arrives.
    void open() {
        way.setActive(true);
        t.frames(2);
    }
    void press() {
        t.input().tapButton("Action");
        t.frames(1);
    }
    float leafX() const { return leaf.transform().localPosition().x; }
};

TEST_F(Doorway, OpensAtTwoUnitsASecondWithItsLoopStopsThenClosesOnTheNextPress) {
    open();
    press();
    EXPECT_TRUE(door.opendoor);
    EXPECT_TRUE(action.isPlaying());
    t.run(0.5);
    // The press's own frame already moves the leaf: 0.5 s plus one frame of 0.02 s at 2 units a
    // second is 1.04. The remaining 0.96 takes under half a second, so the next full second ends
    // with the leaf at rest.
    EXPECT_NEAR(leafX(), 1.04, 0.05);
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_EQ(loop.clip, eng::SoundRef{"door"});
    t.run(1);
    EXPECT_FLOAT_EQ(leafX(), 2);
    EXPECT_FALSE(loop.isPlaying());
    press();
    t.run(1.5);
    EXPECT_FLOAT_EQ(leafX(), 0);
    EXPECT_FALSE(door.opendoor);
}

TEST_F(Doorway, IgnoresThePressOfAPlayerOutsideIt) {
    player.transform().setPosition({6, 0, 0});
    open();
    press();
    t.run(0.5);
    EXPECT_FALSE(door.opendoor);
    EXPECT_FLOAT_EQ(leafX(), 0);
}

// An opening of zero length or a speed that is not positive can never bring the leaf to its end;
// what names the case in the test output.
struct StuckCase {
    const char* what;
    eng::Vec3 moveposition;
    float speed;
};

struct StuckDoor : Doorway, ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckDoor, StaysShutAndSaysSoOnce) {
    door.moveposition = GetParam().moveposition;
    door.speed = GetParam().speed;
    open();
    // Two presses, so that a warning repeated on the second one would be counted.
    for (int i = 0; i < 2; ++i) {
        press();
        t.run(1);
    }
    EXPECT_FLOAT_EQ(leafX(), 0);
    int warnings = 0;
    for (const eng::LogLine& line : t.log().lines()) warnings += line.level == eng::LogLevel::Warn;
    EXPECT_EQ(warnings, 1);
}

INSTANTIATE_TEST_SUITE_P(Doorway, StuckDoor,
                         ::testing::Values(StuckCase{"NoOpening", {}, 2}, StuckCase{"SpeedZero", {2, 0, 0}, 0},
                                           StuckCase{"SpeedBelowZero", {2, 0, 0}, -1}),
                         [](const auto& info) { return std::string(info.param.what); });

// A character controller with the pusher, a floor and a loose crate 1.5 m ahead.
struct Shove : ::testing::Test {
    testing_support::TestWorld t;
    eng::SceneObject& player = t.object("Player");
    eng::CharacterController& cc = player.addComponent<eng::CharacterController>();
    eng::SceneObject& crate = t.object("Crate");
    eng::Rigidbody* body = nullptr;

    // The floor is 1 thick and centred at -0.5, which puts its top at y = 0. The player starts
    // slightly above it, and five frames let the scene settle before a test moves anything.
    Shove() {
        eng::SceneObject& floor = t.object("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<eng::BoxCollider>().size = {40, 1, 40};
        player.addComponent<pushbodies>();
        cc.center = {0, 1, 0};
        player.transform().setPosition({0, 0.1f, 0});
        crate.transform().setPosition({0, 0.5f, 1.5f});
        crate.addComponent<eng::BoxCollider>();
        body = &crate.addComponent<eng::Rigidbody>();
        t.frames(5);
    }

    // Moves like the player does, once a frame.
    void move(eng::Vec3 velocity, double seconds) {
        // Adding a half rounds to the nearest count; a quotient that came out just under a whole
        // number would otherwise lose a move.
        for (int i = 0; i < static_cast<int>(seconds / testing_support::TestWorld::kFrame + 0.5); ++i) {
            cc.move(velocity * static_cast<float>(testing_support::TestWorld::kFrame));
            t.frames(1);
        }
    }
};

TEST_F(Shove, WalkingIntoALooseBodySlidesItLevelWithTheGround) {
    eng::Vec3 pushed;
    for (int i = 0; i < 60 && pushed.z < 0.5f; ++i) {
        cc.move(eng::Vec3{0, -0.2f, 4} * 0.02f);
        // The velocity is read between the move and the frame, before a physics step can slow the
        // crate. The loop stops at the first shove, or after 60 tries.
        pushed = body->velocity();
        t.frames(1);
    }
    // The shove follows the normalised movement with its vertical part dropped afterwards: 4 /
    // 4.005 is about 0.9988, so z is about 1.9975 and not 2.
    const eng::Vec3 direction = eng::Vec3{0, -0.2f, 4}.normalized();
    EXPECT_NEAR(pushed.x, 0, 1e-4);
    EXPECT_FLOAT_EQ(pushed.y, 0);
    EXPECT_FLOAT_EQ(pushed.z, 2 * direction.z);
    move({0, -0.2f, 4}, 1);
    EXPECT_GT(crate.transform().position().z, 2.5f);
}

TEST_F(Shove, LandingOnTopOfABodyLeavesItWhereItIs) {
    player.transform().setPosition({0, 1.6f, 1.5f});
    t.frames(1);
    // The slight sideways speed gives a wrongly pushed crate a direction to drift in, which the
    // check on x would catch.
    move({0.2f, -5, 0}, 0.5);
    EXPECT_NEAR(crate.transform().position().x, 0, 0.02);
    EXPECT_NEAR(crate.transform().position().z, 1.5, 0.02);
    EXPECT_TRUE(cc.isGrounded());
}

TEST(GunSway, SwingsTheHolderWhileTheRigTurnsAndSettlesWhenItStops) {
    testing_support::TestWorld t;
    eng::SceneObject& rig = t.object("Rig");
    eng::SceneObject& holder = t.object("Holder", &rig.transform());
    holder.addComponent<gunsway>().root = &rig.transform();
    t.frames(1);
    for (int i = 0; i < 15; ++i) {
        rig.transform().setEulerAngles({0, 4.0f * static_cast<float>(i + 1), 0});
        t.frames(1);
    }
    // The local rotation leaves out the rig's own turn, so what remains is the sway alone.
    const eng::Quat swung = holder.transform().localRotation();
    EXPECT_GT(swung.y, 0.005f);  // four degrees a frame turns it by a share of 4/150
    EXPECT_NEAR(swung.x, 0, 1e-4);
    // The rig now stands still, and three seconds bring the holder back to its rest pose.
    t.run(3);
    EXPECT_NEAR(holder.transform().localRotation().y, 0, 1e-3);
}

}  // namespace
