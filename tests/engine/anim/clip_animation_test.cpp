/*
 * Plays short clips on an object and checks what the animation component reports, what it writes
 * to the transforms and which events it sends. Most clips slide x from 0 to 1, so position gives
 * the clip time and, during a fade, the weights. A probe on the same object receives the clip
 * events and can record, frame by frame, whether a clip still counts as playing. Clips have to be
 * added before they are played by name, and time moves only as the test world runs its frames of
 * 0.02 s.
 */
#include <gtest/gtest.h>

#include "anim_test.h"
#include "engine/anim/animation.h"
#include "engine/core/registry.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// Counts the animation events it receives and what "is playing" read in its own frame.
class EventProbe : public eng::Component {
public:
    int hits = 0;
    int lastArg = 0;
    eng::Animation* watched = nullptr;
    // One entry for each frame in which a component was watched, so the length of the list counts
    // frames too.
    std::vector<bool> playingSeen;

    // Clip events name their operation as text; these registrations tie "hit" and "hitWith" to the
    // methods.
    static void describe(eng::Describe<EventProbe>& d) { d.op("hit", &EventProbe::hit).op("hitWith", &EventProbe::hitWith); }
    void hit() { ++hits; }
    void hitWith(int arg) { ++hits, lastArg = arg; }
    void onFrame() override {
        if (watched) playingSeen.push_back(watched->isPlaying("shot"));
    }
};

// The probe and the animation share one object, since a clip's events go to operations of the
// object that plays it.
struct ClipAnimation : ::testing::Test {
    TestWorld t;
    eng::SceneObject& gun = t.object("Gun");
    EventProbe& probe = gun.addComponent<EventProbe>();
    eng::Animation& anim = gun.addComponent<eng::Animation>();
};

}  // namespace

TEST_F(ClipAnimation, PlaysForTheClipLengthDividedByItsSpeedAndStopsCountingInTheFrameItEnds) {
    struct Case {
        float length, speed;
        int frames;  // of 0.02 s
    };
    // Frames are length / speed / 0.02, rounded up: 0.5 s at speed 2 lasts 12.5 frames and so ends
    // in the 13th, and 0.1 s at 1.1 lasts about 4.5 and ends in the 5th.
    for (const Case& c : {Case{0.5f, 1, 25}, Case{0.5f, 2, 13}, Case{0.3f, 0.5f, 30}, Case{0.1f, 1.1f, 5}}) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " speed " << c.speed);
        eng::Animation& a = gun.addComponent<eng::Animation>();
        a.addClip(anim_test::slide("shot", c.length));
        probe.watched = &a;
        probe.playingSeen.clear();
        ASSERT_TRUE(a.play("shot"));
        // Speed belongs to the clip's playing state, not to the clip, so the length read below is
        // unchanged by it.
        a.state("shot")->speed = c.speed;
        EXPECT_FLOAT_EQ(a.length("shot"), c.length);
        t.frames(c.frames + 2);
        std::vector<bool> expected(c.frames + 2, true);
        // The frame that reaches the end already reads as not playing. For 25 frames the list
        // holds 24 true entries, then false for the 25th and the two after it.
        std::fill(expected.begin() + c.frames - 1, expected.end(), false);
        EXPECT_EQ(probe.playingSeen, expected);
        t.world().destroy(a);
        t.frames(1);
    }
}

TEST_F(ClipAnimation, LeavesTheEndPoseOfAOnceClipAndKeepsAClampedClipPlaying) {
    anim.addClip(anim_test::slide("once", 0.2f));
    anim.addClip(anim_test::slide("clamp", 0.2f, "clamp"));
    anim.play("once");
    // The once-clip has ended by now, yet x stays at the last key's 1 and does not return to where
    // it began.
    t.run(0.3);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(gun.transform().localPosition().x, 1);
    anim.play("clamp");
    // A clamped clip runs on past its end with its time held at 0.2 s, so it has to be stopped or
    // replaced.
    t.run(1);
    EXPECT_TRUE(anim.isPlaying("clamp"));
    EXPECT_FLOAT_EQ(anim.state("clamp")->time(), 0.2f);
}

TEST_F(ClipAnimation, LoopsWrapTheirTimeAndNeverEnd) {
    anim.addClip(anim_test::slide("loop", 0.5f, "loop"));
    anim.play("loop");
    // 1.2 s is two whole loops of 0.5 s plus 0.2 s, and 0.2 / 0.5 puts x at 0.4.
    t.run(1.2);
    EXPECT_TRUE(anim.isPlaying("loop"));
    EXPECT_NEAR(anim.state("loop")->time(), 0.2f, 1e-4);
    EXPECT_NEAR(gun.transform().localPosition().x, 0.4f, 1e-4);
}

TEST_F(ClipAnimation, PlayingAClipAlreadyPlayingKeepsItsTimeAndStopsTheOthers) {
    anim.addClip(anim_test::slide("a", 1));
    anim.addClip(anim_test::slide("b", 1));
    anim.play("a");
    anim.play("b");
    t.run(0.4);
    // Were this to restart the clip, the time below would be 0.2 and not 0.4 + 0.2.
    anim.play("b");
    t.run(0.2);
    EXPECT_FALSE(anim.isPlaying("a"));
    EXPECT_NEAR(anim.state("b")->time(), 0.6f, 1e-4);
}

TEST_F(ClipAnimation, StopsOneClipOrAllAndRewindsThem) {
    anim.addClip(anim_test::slide("a", 1, "loop"));
    anim.addClip(anim_test::slide("b", 1, "loop"));
    anim.play("a");
    anim.crossFade("b", 0);
    // Fading back to a over a full second leaves both clips running at 0.2 s, which the test needs
    // to stop one and find the other still playing.
    anim.crossFade("a", 1);
    t.run(0.2);
    anim.stop("a");
    EXPECT_FALSE(anim.isPlaying("a"));
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_EQ(anim.state("a")->time(), 0);
    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(ClipAnimation, CrossFadesWeightsOverTheGivenDuration) {
    anim.addClip(anim_test::slide("walk", 1, "loop"));
    anim.addClip(anim_test::slide("run", 1, "loop"));
    anim.play("walk");
    t.run(0.2);
    anim.crossFade("run", 0.4f);
    // Half of the 0.4 s fade has passed, so the weights have met at 0.5.
    t.run(0.2);
    EXPECT_NEAR(anim.state("walk")->weight(), 0.5f, 1e-4);
    EXPECT_NEAR(anim.state("run")->weight(), 0.5f, 1e-4);
    // walk is at 0.4 s, run at 0.2 s: the pose is their even mix.
    EXPECT_NEAR(gun.transform().localPosition().x, 0.3f, 1e-4);
    // When the fade completes the outgoing clip is stopped, not left running at weight 0.
    t.run(0.2);
    EXPECT_FALSE(anim.isPlaying("walk"));
    EXPECT_EQ(anim.state("run")->weight(), 1);
}

TEST_F(ClipAnimation, AQueuedCrossFadeStartsInTheFrameThePlayingClipEnds) {
    anim.addClip(anim_test::slide("ready", 0.4f));
    anim.addClip(anim_test::slide("idle", 2, "loop"));
    anim.play("ready");
    anim.crossFadeQueued("idle", 0.3f);
    // One frame short of ready's 0.4 s end: the queued clip must not have started early.
    t.run(0.38);
    EXPECT_TRUE(anim.isPlaying("ready"));
    EXPECT_FALSE(anim.isPlaying("idle"));
    t.run(0.02);
    EXPECT_FALSE(anim.isPlaying("ready"));
    EXPECT_TRUE(anim.isPlaying("idle"));
    // The handover happens within one frame, so code that waits for the object to stop playing
    // sees no gap.
    EXPECT_TRUE(anim.isPlaying());
    t.run(0.3);
    EXPECT_EQ(anim.state("idle")->weight(), 1);
}

TEST_F(ClipAnimation, FiresEachEventOncePerPassAtAnySpeed) {
    struct Case {
        const char* wrap;
        float eventTime, speed, seconds;
        int hits;
    };
    // With a 0.5 s clip, 1.6 s of looping meets an event at 0.25 three times (0.25, 0.75, 1.25)
    // and one at 0 four times (0, 0.5, 1, 1.5). At speed 60 a frame covers 1.2 s, more than two
    // loops, and 60 s of clip time must still give 120 hits. A clamped clip held on its end event
    // fires it once.
    const Case cases[] = {
        {"once", 0.25f, 1, 2, 1}, {"once", 0, 1, 2, 1},        {"once", 0.5f, 1, 2, 1},  {"loop", 0.25f, 1, 1.6f, 3},
        {"loop", 0, 1, 1.6f, 4},  {"loop", 0.25f, 60, 1, 120}, {"clamp", 0.5f, 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wrap << " event at " << c.eventTime << " speed " << c.speed);
        anim.addClip(anim_test::clip(std::string("c") + std::to_string(&c - cases),
                                     {{"length", 0.5}, {"wrap", c.wrap}, {"events", {{{"time", c.eventTime}, {"op", "hit"}}}}}));
        probe.hits = 0;
        // Playing the new clip stops the previous case's; a loop left running would add its own
        // hits to the count.
        anim.play(std::string("c") + std::to_string(&c - cases));
        anim.state(std::string("c") + std::to_string(&c - cases))->speed = c.speed;
        t.run(c.seconds);
        EXPECT_EQ(probe.hits, c.hits);
    }
}

TEST_F(ClipAnimation, PassesAnEventsArgumentToItsOperation) {
    // The event time lies between two frames, 0.04 and 0.06 s, so it fires by being passed, not by
    // being met exactly.
    anim.addClip(anim_test::clip("a", {{"length", 0.1}, {"events", {{{"time", 0.05}, {"op", "hitWith"}, {"arg", 7}}}}}));
    anim.play("a");
    t.run(0.2);
    EXPECT_EQ(probe.lastArg, 7);
}

TEST_F(ClipAnimation, AnEventTheObjectCannotTakeIsOneErrorLineAndPlaybackGoesOn) {
    anim.addClip(anim_test::clip("a", {{"length", 0.4},
                                       {"tracks", {{{"property", "position"}, {"keys", {{0, 0, 0, 0}, {0.4, 2, 0, 0}}}}}},
                                       {"events", {{{"time", 0.1}, {"op", "noSuchOperation"}}}}}));
    anim.play("a");
    t.run(1);
    // The first count ties the error to the operation's name, and the second shows that nothing
    // else was logged as an error.
    EXPECT_EQ(t.log().countContaining("noSuchOperation"), 1u);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 1u);
    EXPECT_FLOAT_EQ(gun.transform().localPosition().x, 2);
}

TEST_F(ClipAnimation, DrivesChildTransformsByPathAndTheirActiveFlags) {
    eng::SceneObject& slide = t.object("Slide", &gun.transform());
    eng::SceneObject& shell = t.object("Shell", &slide.transform());
    // Paths start at the object that plays the clip and name one child per level. The active track
    // is stepped, not blended: the shell is off from 0.3 s to 0.7 s.
    anim.addClip(anim_test::clip(
        "reload", {{"length", 1},
                   {"tracks",
                    {{{"path", "Slide"}, {"property", "rotation"}, {"keys", {{0, 0, 0, 0}, {1, 0, 90, 0}}}},
                     {{"path", "Slide"}, {"property", "scale"}, {"keys", {{0, 1, 1, 1}, {1, 2, 2, 2}}}},
                     {{"path", "Slide/Shell"}, {"property", "active"}, {"keys", {{0, true}, {0.3, false}, {0.7, true}}}}}}}));
    anim.play("reload");
    // Halfway through, rotation is 90 * 0.5 = 45 degrees and scale is 1.5.
    t.run(0.5);
    EXPECT_NEAR(slide.transform().localEulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(slide.transform().localScale().x, 1.5f, 1e-4);
    EXPECT_FALSE(shell.activeSelf());
    t.run(0.3);
    EXPECT_TRUE(shell.activeSelf());
}

TEST_F(ClipAnimation, AMissingChildIsOneWarningAndTheOtherTracksStillPlay) {
    anim.addClip(anim_test::clip("a", {{"length", 1},
                                       {"tracks",
                                        {{{"path", "Nowhere"}, {"property", "position"}, {"keys", {{0, 0, 0, 0}, {1, 1, 1, 1}}}},
                                         {{"property", "position"}, {"keys", {{0, 0, 0, 0}, {1, 4, 0, 0}}}}}}}));
    anim.play("a");
    t.run(0.5);
    // The track is left out for all 25 frames, but the warning comes once, not once per frame.
    EXPECT_EQ(t.log().countContaining("Nowhere"), 1u);
    EXPECT_NEAR(gun.transform().localPosition().x, 2, 1e-4);
}

TEST_F(ClipAnimation, HoldsStillWhileTheTimeScaleIsZero) {
    anim.addClip(anim_test::slide("a", 1));
    anim.play("a");
    t.run(0.3);
    t.world().clock().setTimeScale(0);
    t.run(2);
    EXPECT_NEAR(anim.state("a")->time(), 0.3f, 1e-4);
    t.world().clock().setTimeScale(1);
    // The 0.7 s left after 0.3 s ends the clip only if the paused 2 s added nothing.
    t.run(0.7);
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(ClipAnimation, PlaysItsShippedDefaultClipWhenEnabled) {
    eng::SceneObject& weapon = t.object("Weapon");
    // Inactive while it is being set up, so the component is enabled only once its default clip is
    // known. Activation then starts the clip without a call to play.
    weapon.setActive(false);
    eng::Animation& a = weapon.addComponent<eng::Animation>();
    a.clip = eng::ClipRef{"weapon_ready"};
    weapon.setActive(true);
    EXPECT_TRUE(a.isPlaying("weapon_ready"));
    t.run(a.length("weapon_ready"));
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(ClipAnimation, AnUnknownClipNameIsAnErrorLineAndPlaysNothing) {
    EXPECT_FALSE(anim.play("nothing"));
    EXPECT_FALSE(anim.crossFade("nothing"));
    // One line from play and one from crossFade.
    EXPECT_EQ(t.log().countContaining("nothing"), 2u);
    EXPECT_FALSE(anim.isPlaying());
}
