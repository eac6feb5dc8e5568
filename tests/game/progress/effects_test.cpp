/*
 * Checks slow motion, the black cover, the fade and the persistent object by running frames and
 * reading the state they leave. Time scale and fixed step are global, and a frame's length shrinks
 * with the scale, so the expected numbers depend on the scale at which each frame began.
 */
#include <gtest/gtest.h>

#include "engine/render/overlay.h"
#include "game/progress/black_screen.h"
#include "game/progress/dont_destroy_on_load.h"
#include "game/progress/fading.h"
#include "game/progress/solo_mo_effect.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {
struct BulletTime : ::testing::Test {
    TestWorld t;
    SoloMoEffect& effect = t.object("SloMo").addComponent<SoloMoEffect>();
    // One frame first, so the effect has started before a test changes its fields.
    void SetUp() override { t.frames(1); }
};
}  // namespace

TEST_F(BulletTime, EasesDownByThreeTimesTheFrameAndHolds) {
    effect.bulletTimeActive = true;
    std::vector<float> scales;
    for (int i = 0; i < 40; ++i) {
        t.frames(1);
        scales.push_back(eng::Time::timeScale());
    }
    // The first frames are 0.02 s long at scale 1; later frames are shorter.
    EXPECT_NEAR(scales[0], 0.94f, 1e-4);
    // The second frame lasts 0.02 * 0.94 = 0.0188 s, so the scale drops by 0.0564 to 0.8836.
    EXPECT_NEAR(scales[1], 0.94f - 3 * 0.02f * 0.94f, 1e-4);
    EXPECT_NEAR(scales.back(), 0.35f, 1e-4);
    EXPECT_NEAR(eng::Time::fixedDeltaTime(), 0.35f * 0.02f, 1e-4);
}

TEST_F(BulletTime, ReturnsToExactlyOne) {
    struct Case {
        float from;
        float expected;
    };
    // 0.96 would step to 1.0176 and is cut to 1; 1.5 comes back in a single frame; 0.9 rises by
    // 0.054 to 0.954.
    for (Case c : {Case{0.96f, 1.0f}, Case{1.5f, 1.0f}, Case{0.9f, 0.9f + 3 * 0.02f * 0.9f}}) {
        eng::Time::setTimeScale(c.from);
        t.frames(1);
        EXPECT_NEAR(eng::Time::timeScale(), c.expected, 1e-4) << "from " << c.from;
    }
}

TEST_F(BulletTime, FreezesWhilePaused) {
    effect.bulletTimeActive = true;
    eng::Time::setTimeScale(0);
    float step = eng::Time::fixedDeltaTime();
    t.frames(5);
    // A scale of 0 means paused, so the effect must not ease it towards 0.35, and the fixed step
    // must not become 0.
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_EQ(eng::Time::fixedDeltaTime(), step);
}

TEST_F(BulletTime, TheSwitchTogglesOnlyWhenAllowed) {
    effect.receive = true;
    t.frames(1);
    EXPECT_FALSE(effect.bulletTimeActive);
    effect.allowBulletTime = true;
    // receive is not set again: the request waited while the switch was not allowed, and is
    // cleared once it has been used.
    t.frames(1);
    EXPECT_TRUE(effect.bulletTimeActive);
    EXPECT_FALSE(effect.receive);
}

TEST_F(BulletTime, ASecondStartDoesNotExtendTheFirst) {
    effect.time = 0.5f;
    effect.StartSolomo();
    effect.StartSolomo();
    EXPECT_EQ(effect.runningSequences(), 1u);
    // Game time is what counts: at the slowed scale 0.5 s of it takes longer in frames.
    double start = eng::Time::time();
    while (effect.bulletTimeActive && eng::Time::time() < start + 5) t.frames(1);
    EXPECT_FALSE(effect.bulletTimeActive);
    EXPECT_GT(eng::Time::time(), start + 0.5);
    EXPECT_LT(eng::Time::time(), start + 0.65);
}

TEST(BlackScreenCover, LiftsTwoSecondsAfterItsFirstFrameAndSwitchesOnItsSound) {
    TestWorld t;
    auto& sound = t.object("Sound");
    sound.setActive(false);
    auto& cover = t.object("Cover");
    cover.addComponent<BlackScreen>().Audio = &sound;
    // 1.98 s and then 2.04 s fall on either side of the two-second mark.
    t.run(1.98);
    EXPECT_TRUE(cover.activeSelf());
    t.run(0.06);
    EXPECT_FALSE(cover.activeSelf());
    EXPECT_TRUE(sound.activeSelf());
    // Shown again within two seconds: a call scheduled while it was first up hides it again.
    cover.setActive(true);
    t.frames(2);
    EXPECT_FALSE(cover.activeSelf());
}

TEST(FadingCover, ClearsInOnePointTwoFiveSecondsAndHoldsWhilePaused) {
    TestWorld t;
    auto& fading = t.object("Fade").addComponent<Fading>();
    fading.fadeOutTexture.name = "black";
    t.run(0.5);
    EXPECT_NEAR(fading.alpha, 1 - 0.8 * 0.5, 1e-3);
    const auto& draws = t.world().service<eng::OverlayPass>().lastFrame().draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].depth, -1000);
    EXPECT_NEAR(draws[0].color.a, fading.alpha, 1e-6);
    EXPECT_EQ(draws[0].rect.width, 1280);
    eng::Time::setTimeScale(0);
    float held = fading.alpha;
    t.run(1);
    EXPECT_EQ(fading.alpha, held);
    eng::Time::setTimeScale(1);
    // The fade runs at 0.8 a second, so it needs 1 / 0.8 = 1.25 s; 0.5 + 0.76 s of unpaused time
    // just passes that, and alpha stops at exactly 0.
    t.run(0.76);
    EXPECT_EQ(fading.alpha, 0);
    EXPECT_EQ(fading.BeginFade(1), 0.8f);
    EXPECT_EQ(fading.fadeDir, 1);
}

TEST(UniquePersistentObjects, OnlyTheFirstSurvivesAndLaterOnesGoAtOnce) {
    TestWorld t;
    auto& first = t.object("Music");
    first.addComponent<DontDestroyOnLoad>();
    EXPECT_EQ(first.scene(), &t.world().persistentScene());

    auto& second = t.object("OtherMusic");
    second.addComponent<DontDestroyOnLoad>();
    // The two objects have different names, so it is the component that is unique, not the name.
    eng::Ref<eng::SceneObject> secondRef(second);
    t.frames(1);
    EXPECT_FALSE(secondRef.alive());
    EXPECT_TRUE(t.log().contains("Dont destroy : Music"));
    EXPECT_TRUE(t.log().contains("Dont destroy : OtherMusic"));
}
