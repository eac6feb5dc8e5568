/*
 * Tests the loading screen, panels that pop in with a bounce, and an object that outlives a scene
 * change. The loader starts a background load, fills the bar over five seconds, waits, fades to
 * black if it has a black image, and then lets the scene switch. The tests add up those stages and
 * compare them with the time the switch takes, so changing one stage's length affects several
 * expected totals.
 */
#include <gtest/gtest.h>

#include "engine/anim/tweens.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/menus/animationwork.h"
#include "game/menus/dont_destroy.h"
#include "game/menus/loading_scene.h"
#include "support/test_world.h"

using rotline::LoadingScene;
using testing_support::TestWorld;

namespace {

struct Loading : ::testing::Test {
    TestWorld t;
    eng::ui::Image& bar = t.object("Bar").addComponent<eng::ui::Image>();
    eng::SceneObject& blackObject = t.object("Black");
    eng::ui::Image& black = blackObject.addComponent<eng::ui::Image>();

    // The bar starts empty and the black image hidden and transparent, so any change seen later
    // comes from the loader.
    void SetUp() override {
        bar.setFillAmount(0);
        black.color = {0, 0, 0, 0};
        blackObject.setActive(false);
    }
    LoadingScene& loader(bool withBar, bool withBlack, float wait) {
        auto& l = t.object("Loader").addComponent<LoadingScene>();
        if (withBar) l.innerbar = &bar;
        if (withBlack) l.blackscreen = &black;
        l.wait = wait;
        return l;
    }
    // Seconds of frames until the gameplay scene is the active one.
    double secondsUntilGamePlay(double limit = 20) {
        // Real time is used because the game clock may be stopped. The limit ends the loop if the
        // switch never comes, and the test then fails on the time.
        double start = eng::Time::realTime();
        while (eng::Scenes::activeName() != "GamePlay" && eng::Time::realTime() < start + limit) t.frames(1);
        return eng::Time::realTime() - start;
    }
};

}  // namespace

TEST_F(Loading, WithoutABarSwitchesAsSoonAsTheLoadIsDone) {
    // The wait of 3 seconds must have no effect here, since without a bar the loader skips the
    // fill and the wait.
    loader(false, true, 3);
    EXPECT_LT(secondsUntilGamePlay(), 0.1);
}

TEST_F(Loading, AFinishedLoadFillsTheBarForFiveSecondsThenWaits) {
    eng::Time::setTimeScale(0);  // the loading scene starts the clock again
    auto& l = loader(true, false, 1.5f);
    t.run(2.5);
    // Halfway through the five-second fill, at 2.5 seconds, the bar stands at 0.5.
    EXPECT_NEAR(bar.fillAmount(), 0.5, 0.02);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_TRUE(l.async && !l.async->allowSwitch());
    // The load is finished but the switch is held back, and progress stays at 0.9 until it is
    // allowed.
    EXPECT_NEAR(l.async->progress(), 0.9, 1e-6);
    double total = 2.5 + secondsUntilGamePlay();
    EXPECT_NEAR(total, 5 + 1.5, 0.1);
}

TEST_F(Loading, FadesToBlackForASecondBeforeTheSwitch) {
    loader(true, true, 0.5f);
    // 5.6 seconds is five of filling, half a second of waiting and a tenth of fading, so the image
    // is visible but not yet opaque.
    t.run(5.6);
    EXPECT_TRUE(blackObject.activeSelf());
    EXPECT_LT(black.color.a, 1.0f);
    double total = 5.6 + secondsUntilGamePlay();
    EXPECT_NEAR(total, 5 + 0.5 + 1, 0.1);
}

TEST(PopInPanels, BounceFromTheSceneScaleFirstAndFromHalfAfterwards) {
    TestWorld t;
    auto& panel = t.object("Panel");
    panel.setActive(false);
    // A scale of 0.2 is well below the 0.51 used later, which tells the first appearance from the
    // following ones.
    panel.transform().setLocalScale({0.2f, 0.2f, 0.2f});
    panel.addComponent<rotline::Animationwork>();
    panel.setActive(true);
    t.frames(1);
    EXPECT_LT(panel.transform().localScale().x, 0.3f);
    t.run(0.7);
    EXPECT_EQ(panel.transform().localScale(), eng::Vec3::one());

    panel.setActive(false);
    // Hiding the panel sets the scale for the next bounce at once, before it is shown again.
    EXPECT_EQ(panel.transform().localScale().x, 0.51f);
    panel.setActive(true);
    t.frames(1);
    EXPECT_GE(panel.transform().localScale().x, 0.51f);
    EXPECT_LT(panel.transform().localScale().x, 0.6f);
    t.run(0.7);
    EXPECT_EQ(panel.transform().localScale(), eng::Vec3::one());
}

TEST(PersistentObjects, SurviveASceneLoad) {
    TestWorld t;
    auto& keeper = t.object("Keeper");
    keeper.addComponent<rotline::DontDestroy>();
    // Both references are taken before the load. The unmarked object shows that the load really
    // clears the old scene, so the keeper's survival means something.
    eng::Ref<eng::SceneObject> keeperRef(keeper), other(t.object("Other"));
    t.frames(1);
    eng::Scenes::load("MainMenu");
    t.frames(1);
    EXPECT_EQ(eng::Scenes::activeName(), "MainMenu");
    EXPECT_TRUE(keeperRef.alive());
    EXPECT_FALSE(other.alive());
}
