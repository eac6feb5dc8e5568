/*
 * Feeds button, axis and key input to a player in a small simulated world, runs frames, then reads
 * the outcome from the controller, the view and the body's transform. pc and look are null until
 * build() has run, so build() comes first. A ceiling or ladder is set up before it, because
 * build() ends by running a frame. Table-driven tests make a new world for each case so that no
 * posture or held button carries over.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/sdl_desktop_input.h"
#include "game/player/ladder.h"
#include "player_rig.h"

using namespace rotline;
using testing_support::PlayerRig;
using testing_support::TestWorld;

namespace {

struct FirstPerson : ::testing::Test {
    TestWorld t;
    PlayerRig rig{t};
    eng::Vec3 position() const { return rig.player.transform().position(); }
};

}  // namespace

TEST_F(FirstPerson, HoldingJumpJumpsAtMostOncePerIntervalAfterLanding) {
    rig.build();
    t.input().hold("Jump");
    std::vector<double> jumps;
    double landed = 0;
    bool wasGrounded = true;
    for (int i = 0; i < 400; ++i) {
        t.frames(1);
        bool grounded = rig.pc->controller->isGrounded();
        if (grounded && !wasGrounded) landed = eng::Time::time();
        // A jump is recognised by the vertical speed being exactly jumpHeight. The landing time is
        // updated just above, so a jump in the landing frame itself would measure an interval of
        // 0.
        if (rig.pc->moveDirection.y == rig.pc->jumpHeight) {
            if (!jumps.empty()) {
                EXPECT_GE(eng::Time::time() - landed, rig.pc->jumpinterval - 0.03);
            }
            jumps.push_back(eng::Time::time());
        }
        wasGrounded = grounded;
    }
    // Without this count a controller that never jumped would pass.
    EXPECT_GE(jumps.size(), 2u);
}

TEST_F(FirstPerson, RunsOnlyForwardsAndNeverWhileCrouched) {
    struct Case {
        const char* axis;
        float value;
        bool crouched;
        bool runs;
    };
    for (Case c : {Case{"Vertical", 1, false, true}, Case{"Horizontal", 1, false, false}, Case{"Vertical", -1, false, false},
                   Case{"Vertical", 1, true, false}}) {
        TestWorld fresh;
        PlayerRig r{fresh};
        r.build();
        if (c.crouched) r.press("Crouch");
        fresh.input().hold("Fire2");
        fresh.input().setAxis(c.axis, c.value);
        fresh.run(1);
        EXPECT_EQ(r.pc->running, c.runs) << c.axis << " " << c.value << " crouched " << c.crouched;
    }
}

TEST_F(FirstPerson, CrouchingUnderALowCeilingChangesNeitherPosture) {
    struct Case {
        bool ceiling;
        bool crouchedBefore;
        bool crouchedAfter;
    };
    for (Case c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        TestWorld fresh;
        PlayerRig r{fresh};
        // One unit tall and centred at 2.6, the box has its underside at 2.1.
        if (c.ceiling) r.box("Ceiling", {0, 2.6f, 0}, {4, 1, 4});
        r.build();
        // Set directly, because under the ceiling a press is expected to change nothing; the half
        // second that follows lets the body settle into this posture.
        r.pc->crouching = c.crouchedBefore;
        fresh.run(0.5);
        r.press("Crouch");
        fresh.run(0.5);
        EXPECT_EQ(r.pc->crouching, c.crouchedAfter) << "ceiling " << c.ceiling << " crouched " << c.crouchedBefore;
    }
}

TEST_F(FirstPerson, CTappedBetweenTwoFramesCrouchesAndTappedInTwoFramesStandsUpAgain) {
    for (int taps : {1, 2}) {
        TestWorld fresh;
        PlayerRig r{fresh};
        eng::Input& input = fresh.world().service<eng::Input>();
        auto desktop = std::make_unique<eng::SdlDesktopInput>(input);
        // Taken before the move: the unique_ptr hands over ownership but the object stays where it
        // is, so the test can go on feeding it events.
        eng::SdlDesktopInput& keyboard = *desktop;
        input.addSource(std::move(desktop));
        r.build();
        fresh.run(0.5);
        for (int i = 0; i < taps; ++i) {
            SDL_Event key{};
            key.key.keysym.sym = SDLK_c;
            // Both events arrive before the frame runs, so the key is already up again by then; a
            // controller that looked only at held keys would miss the tap.
            for (auto type : {SDL_KEYDOWN, SDL_KEYUP}) {
                key.type = type;
                keyboard.handleEvent(key);  // a press of a few milliseconds, inside one frame
            }
            fresh.frames(1);
        }
        fresh.run(0.5);
        EXPECT_EQ(r.pc->crouching, taps == 1) << taps << " taps";
    }
}

TEST_F(FirstPerson, WalksOnUnderCeilingsItsHeadClearsWhateverTheirHeight) {
    for (float ceiling : {2.2f, 2.25f, 2.28f, 2.3f, 2.35f}) {
        TestWorld fresh;
        PlayerRig r{fresh};
        r.box("Ceiling", {0, ceiling + 0.25f, 7}, {10, 0.5f, 8});  // its underside at `ceiling`, from z = 3 on
        r.build();
        auto& capsule = *r.player.getComponent<eng::CharacterController>();
        capsule.setRadius(0.4f);  // as the shipped player
        capsule.stepOffset = 0.4f;
        fresh.input().setAxis("Vertical", 1);
        fresh.run(2.5);
        EXPECT_GT(r.player.transform().position().z, 7) << "ceiling at " << ceiling << " m";
    }
}

TEST_F(FirstPerson, WithTheInventoryOpenThePlayerStillFallsButDoesNotWalk) {
    rig.build({0, 3, 0});
    rig.press("Inventory");
    t.input().setAxis("Vertical", 1);
    t.run(0.5);
    EXPECT_FALSE(rig.pc->respondstoInput);
    // Forward is held the whole time, so z staying at 0 shows that walking is off, while the drop
    // of over half a unit shows that gravity is not.
    EXPECT_NEAR(position().z, 0, 1e-3);
    EXPECT_LT(position().y, 2.5f);
}

TEST_F(FirstPerson, OnALadderThePlayerHoldsItsHeightAndIsPulledOntoTheLine) {
    // The zone spans z 1 to 3 and the player starts at z 1.2, just inside its near face, with the
    // ladder's line at z 2.
    eng::SceneObject& zone = rig.box("Ladder", {0, 3, 2}, {2, 6, 2});
    zone.getComponent<eng::BoxCollider>()->setTrigger(true);
    auto& ladder = zone.addComponent<Ladder>();
    ladder.ladderBottom = &t.object("Bottom").transform();
    ladder.ladderTop = &t.object("Top").transform();
    ladder.ladderBottom->setPosition({0, 0, 2});
    ladder.ladderTop->setPosition({0, 6, 2});
    rig.build({0, 2, 1.2f});
    t.run(0.2);
    ASSERT_TRUE(rig.pc->climbladder);
    float z = position().z;
    EXPECT_GT(z, 1.2f);
    EXPECT_LT(z, 2 - 0.05f);
    t.run(2);
    EXPECT_NEAR(position().z, 2, 0.1);
    EXPECT_NEAR(position().y, 2, 0.05) << "no fall while holding on";
    t.input().setAxis("Vertical", 1);
    t.run(0.5);
    // From about 2 to about 3 in half a second, which is 2 units a second.
    EXPECT_NEAR(position().y, 3, 0.15) << "climbs at climbspeed";
}

TEST(LadderLine, GivesThePointOfTheLineAtThePlayersHeight) {
    struct Case {
        eng::Vec3 bottom, top;
        float y;
        eng::Vec3 point;
    };
    // A vertical line keeps its x and z. On the slanted one, height 2 is halfway from 0 to 4, so z
    // is halfway to 2, which is 1. The level one has no height to divide by and must give the
    // bottom's x and z at the asked height, not infinity or NaN.
    for (Case c : {Case{{1, 0, 2}, {1, 4, 2}, 3, {1, 3, 2}}, Case{{0, 0, 0}, {0, 4, 2}, 2, {0, 2, 1}},
                   Case{{0, 1, 0}, {3, 1, 0}, 5, {0, 5, 0}}}) {
        TestWorld t;
        auto& ladder = t.object("Ladder").addComponent<Ladder>();
        ladder.ladderBottom = &t.object("Bottom").transform();
        ladder.ladderTop = &t.object("Top").transform();
        ladder.ladderBottom->setPosition(c.bottom);
        ladder.ladderTop->setPosition(c.top);
        eng::Vec3 p = ladder.pointAtHeight(c.y);
        EXPECT_TRUE(p.finite());
        EXPECT_NEAR(distance(p, c.point), 0, 1e-4) << p.x << " " << p.y << " " << p.z;
    }
}

TEST_F(FirstPerson, DamageLowersHitPointsKicksTheViewAndFadesThePainFlashIn) {
    rig.build();
    float before = rig.look->rotationY;
    rig.pc->Damage(300);
    EXPECT_FLOAT_EQ(rig.pc->hitpoints, 700);
    EXPECT_NEAR(rig.look->rotationY - before, 0.02f * 100 * 20, 1e-3);
    t.run(0.6);
    EXPECT_NEAR(rig.pc->painflashtexture->color.a, 0.5f, 1e-3);
}

TEST_F(FirstPerson, AtNoHitPointsTheDeadPlayerReplacesThePlayerInTheSameFrame) {
    rig.build();
    // A Ref turns false when its object is destroyed, so it can still be asked after the frame,
    // unlike the plain reference rig.player.
    eng::Ref<eng::SceneObject> player(&rig.player);
    rig.pc->Damage(1000);
    t.frames(1);
    EXPECT_FALSE(player);
    eng::SceneObject* dead = t.world().find("DeadPlayer(Clone)");
    ASSERT_NE(dead, nullptr);
    EXPECT_TRUE(dead->activeInHierarchy());
}

TEST_F(FirstPerson, TheBodyKeepsTurningPastAFullCircle) {
    rig.build();
    t.input().setAxis("Mouse X", 1);
    t.run(6);
    eng::Quat before = rig.player.transform().rotation();
    t.frames(5);
    // A yaw that stopped at the full circle would stand still over these five frames, yet
    // rotationX has to stay within 360 either way.
    EXPECT_GT(eng::angle(before, rig.player.transform().rotation()), 1);
    EXPECT_LE(std::fabs(playercontroller::instance->rotatescript->rotationX), 360);
}

TEST_F(FirstPerson, TheViewTiltsNoFurtherThanSeventyDegrees) {
    rig.build();
    t.input().setAxis("Mouse Y", 1);
    t.run(3);
    EXPECT_LE(rig.look->rotationY, 70);
    eng::Vec3 e = rig.look->transform().localEulerAngles();
    EXPECT_NEAR(e.y, 0, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
}
