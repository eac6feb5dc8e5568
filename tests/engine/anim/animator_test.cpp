/*
 * Drives an animator through a small enemy state machine and reads back its state, clip time and
 * the x it writes to the object. The clips move x from 0 to 1 over their length, so x shows which
 * part of which clip was applied and with what weight. The tests set parameters first and then
 * advance the world, since transitions are taken while frames run. They cover triggers, exit
 * times, speed, freezing, float damping, blending and the thinning out of pose writes behind the
 * player's eye.
 */
#include <gtest/gtest.h>

#include "anim_test.h"
#include "engine/anim/animator.h"
#include "engine/core/detail_focus.h"
#include "engine/core/registry.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// Reads a controller without clip files: the lookup makes a slide clip for whatever name a state
// asks for. Attack is a 0.5 s once-clip, so it has an end to leave at; the other states get 1 s
// loops, whose normalized time equals their clip seconds.
std::shared_ptr<const eng::Controller> controller(const nlohmann::json& document) {
    std::vector<std::string> errors;
    auto c = eng::readController(
        document, "test", "test.json",
        [](const std::string& name, std::vector<std::string>&) {
            return anim_test::slide(name, name == "attack" ? 0.5f : 1, name == "attack" ? "once" : "loop");
        },
        errors);
    // Reading errors become test failures here, so a broken document is reported by its own
    // message as well as by the checks that follow from it.
    for (const auto& e : errors) ADD_FAILURE() << e;
    return c;
}

// idle ⇄ walk on a bool, attack on a trigger from walk only, back to walk at the attack's end,
// die on a trigger from any state.
const nlohmann::json kEnemy = {
    {"parameters", {{"walking", "bool"}, {"attack", "trigger"}, {"die", "trigger"}, {"speed", "float"}}},
    {"entry", "idle"},
    {"states",
     {{"idle", {{"clip", "idle"}}},
      {"walk", {{"clip", "walk"}, {"speed", 2}}},
      {"attack", {{"clip", "attack"}}},
      {"die", {{"clip", "die"}}}}},
    {"transitions",
     {{{"from", "idle"}, {"to", "walk"}, {"when", {{{"param", "walking"}}}}, {"blend", 0.2}},
      {{"from", "walk"}, {"to", "idle"}, {"when", {{{"param", "walking"}, {"is", false}}}}, {"blend", 0}},
      {{"from", "walk"}, {"to", "attack"}, {"when", {{{"param", "attack"}}}}, {"blend", 0}},
      {{"from", "attack"}, {"to", "walk"}, {"exitTime", 1}, {"blend", 0.1}},
      {{"from", "any"}, {"to", "die"}, {"when", {{{"param", "die"}}}}, {"blend", 0}}}}};

// Members are built in the order they are declared: the world makes the object, and the object
// makes the animator. The controller is loaded last, in the constructor body, so each test begins
// in the entry state.
struct Animators : ::testing::Test {
    TestWorld t;
    eng::SceneObject& enemy = t.object("Enemy");
    eng::Animator& animator = enemy.addComponent<eng::Animator>();
    Animators() { animator.useController(controller(kEnemy)); }
};

}  // namespace

TEST_F(Animators, StartInTheEntryStateAndFollowABoolBothWays) {
    EXPECT_TRUE(animator.isInState("idle"));
    animator.setBool("walking", true);
    t.frames(1);
    // The new state counts as the current one from the first frame of the blend, not from its end.
    EXPECT_TRUE(animator.isInState("walk"));
    EXPECT_TRUE(animator.inTransition());
    t.run(0.2);
    EXPECT_FALSE(animator.inTransition());
    animator.setBool("walking", false);
    // One frame is enough on the way back because that transition has a blend of 0.
    t.frames(1);
    EXPECT_TRUE(animator.isInState("idle"));
}

TEST_F(Animators, KeepATriggerUntilATransitionConsumesIt) {
    animator.setTrigger("attack");
    // No transition out of idle asks for attack, so a full second passes with the trigger still
    // set.
    t.run(1);
    EXPECT_TRUE(animator.isInState("idle"));
    animator.setBool("walking", true);
    t.run(0.3);  // the blend into walk ends, then the kept trigger starts the attack
    EXPECT_TRUE(animator.isInState("attack"));
    t.run(0.5);
    EXPECT_TRUE(animator.isInState("walk"));
    // The attack used up the trigger. Had it stayed set, walk would start another attack as soon
    // as the blend back was over.
    t.run(1);
    EXPECT_TRUE(animator.isInState("walk"));
}

TEST_F(Animators, LeaveAStateAtItsExitTime) {
    animator.setBool("walking", true);
    // This outlasts the 0.2 s blend into walk, so the attack can start in the very next frame.
    t.run(0.3);
    animator.setTrigger("attack");
    t.frames(1);
    ASSERT_TRUE(animator.isInState("attack"));
    EXPECT_FLOAT_EQ(animator.stateLength(), 0.5f);
    // The frame that entered the attack added nothing to its time. 24 frames of 0.02 s therefore
    // reach 0.48 s, and the 25th reaches the 0.5 s end, where exitTime 1 lets it go.
    t.run(0.48);
    EXPECT_TRUE(animator.isInState("attack"));
    t.run(0.02);
    EXPECT_TRUE(animator.isInState("walk"));
}

TEST_F(Animators, TakeAnAnyStateTransitionFromEveryState) {
    for (const char* from : {"idle", "walk"}) {
        SCOPED_TRACE(from);
        // Loading the controller again returns the animator to idle. The first pass ends in die,
        // which has no transition out, so the second could not reach walk without this.
        animator.useController(controller(kEnemy));
        animator.setBool("walking", std::string(from) == "walk");
        // Long enough for the 0.2 s blend into walk to finish; in the idle pass nothing changes.
        t.run(0.4);
        animator.setTrigger("die");
        t.frames(1);
        EXPECT_TRUE(animator.isInState("die"));
        t.run(0.5);
        EXPECT_TRUE(animator.isInState("die"));
    }
}

TEST_F(Animators, RunStatesAtTheirSpeedTimesThePlaybackSpeed) {
    animator.setBool("walking", true);
    t.frames(1);
    // Walk has speed 2 and a 1 s clip: 0.3 s of frames gives 0.3 * 2 = 0.6. At playback speed 0.5
    // the next 0.2 s adds 0.2 * 2 * 0.5 = 0.2, which makes 0.8.
    t.run(0.3);
    EXPECT_NEAR(animator.normalizedTime(), 0.6f, 1e-4);
    animator.speed = 0.5f;
    t.run(0.2);
    EXPECT_NEAR(animator.normalizedTime(), 0.8f, 1e-4);
}

TEST_F(Animators, FreezeAtSpeedZeroAndResumeWhereTheyStopped) {
    t.run(0.5);
    const float time = animator.normalizedTime();
    const float x = enemy.transform().localPosition().x;
    animator.speed = 0;
    // Transitions are still decided at speed 0, so walk is entered, but the blend makes no
    // progress. The pose stays wholly idle's, which is why x keeps its value for the 3 s.
    animator.setBool("walking", true);
    t.run(3);
    EXPECT_EQ(animator.normalizedTime(), 0);  // walk entered while frozen, its time held at 0
    EXPECT_TRUE(animator.inTransition());
    EXPECT_NEAR(enemy.transform().localPosition().x, x, 1e-5);
    animator.speed = 1;
    // Walk resumes from 0: 0.1 s at state speed 2 is 0.2 of its 1 s clip.
    t.run(0.1);
    EXPECT_NEAR(animator.normalizedTime(), 0.2f, 1e-4);
    EXPECT_GT(time, 0);
}

TEST_F(Animators, DampFloatsLikeACriticallyDampedSpring) {
    // From 0 toward 1 with damping time T, the value at T is 1 − 3e⁻², and it never overshoots.
    struct Case {
        float dampTime, step;
    };
    for (const Case& c : {Case{2, 0.1f}, Case{0.5f, 0.02f}, Case{1, 0.05f}}) {
        SCOPED_TRACE(c.dampTime);
        // Without a damping time the value is set at once, which puts each case back at 0.
        animator.setFloat("speed", 0);
        float previous = 0;
        // Rounded to the nearest whole number, because a float quotient can land just below it and
        // a plain cast would then lose a step. 2 / 0.1 gives 20 steps, 0.5 / 0.02 gives 25.
        int steps = static_cast<int>(std::lround(c.dampTime / c.step));
        for (int i = 0; i < steps; ++i) {
            animator.setFloat("speed", 1, c.dampTime, c.step);
            EXPECT_GE(animator.getFloat("speed"), previous);
            previous = animator.getFloat("speed");
        }
        // 1 − 3e⁻² is about 0.594. The tolerance leaves room for the value being advanced in
        // finite steps.
        EXPECT_NEAR(previous, 1 - 3 * std::exp(-2.0f), 0.01f);
        for (int i = 0; i < 40 * steps; ++i) animator.setFloat("speed", 1, c.dampTime, c.step);
        EXPECT_LE(animator.getFloat("speed"), 1);
        EXPECT_NEAR(animator.getFloat("speed"), 1, 1e-3);
    }
    // A damping time of 0 reaches the target in one call, whatever the step.
    animator.setFloat("speed", 0.25f, 0, 0.1f);
    EXPECT_EQ(animator.getFloat("speed"), 0.25f);
}

TEST_F(Animators, WarnAboutUnknownParametersAndChangeNothing) {
    animator.setBool("attack", true);  // a trigger, not a bool
    animator.setTrigger("nothing");
    // One warning for the parameter of the wrong kind and one for the name the controller doesn't
    // have.
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 2u);
    t.run(0.5);
    EXPECT_TRUE(animator.isInState("idle"));
}

TEST_F(Animators, BlendTheTwoStatesOfATransition) {
    animator.setBool("walking", true);
    // This frame enters walk with its time at 0 while idle advances by 0.02 s, hence idle's 0.12 s
    // below against walk's 0.1 s at speed 2.
    t.frames(1);
    t.run(0.1);  // halfway through the 0.2 s blend: idle at 0.12 s (x 0.12), walk at 0.2 s of clip (x 0.2)
    EXPECT_NEAR(enemy.transform().localPosition().x, 0.5f * 0.12f + 0.5f * 0.2f, 1e-3);
}

// Far behind the player's eye, an enemy's pose is written every few frames while its
// states still follow their transitions every frame; in view, or without leave to
// wait, it is written every frame.
TEST_F(Animators, WritePosesOutOfSightEveryFewFramesButChangeStatesOnTime) {
    struct Case {
        bool coarse;
        eng::Vec3 forward;  // of an eye 30 m down -z from the enemy
        int posedFrames;    // of kFrames
    };
    constexpr int kFrames = 8;
    // The enemy stands on the +z side of the eye, so looking along -z turns away from it. Away
    // without leave to wait poses all 8 frames, so does in view with leave, and away with leave
    // poses 8 / 4 = 2.
    const Case cases[] = {{false, {0, 0, -1}, kFrames}, {true, {0, 0, 1}, kFrames}, {true, {0, 0, -1}, kFrames / 4}};
    auto& focus = t.world().service<eng::DetailFocus>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "coarse " << c.coarse << ", looking along z " << c.forward.z);
        animator.coarseOutOfSight = c.coarse;
        // Each case starts from idle again, so that walk is newly entered in the first counted
        // frame.
        animator.useController(controller(kEnemy));
        focus.set({0, 1.6f, -30}, c.forward);
        t.frames(1);
        animator.setBool("walking", true);
        int posed = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            const float x = enemy.transform().localPosition().x;
            t.frames(1);
            // The clips move x steadily, so an x that hasn't changed at all means no pose was
            // written in that frame.
            posed += enemy.transform().localPosition().x != x;
            if (frame == 0) {
                // The state must change in the first frame in all three cases, even if no pose is
                // written then.
                EXPECT_TRUE(animator.isInState("walk"));
            }
        }
        EXPECT_EQ(posed, c.posedFrames);
    }
    focus.clear();
}
