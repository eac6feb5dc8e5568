/*
 * Runs tweens on a panel's transform and image and checks the values they write, when they
 * complete and how they react to being paused, killed or orphaned. One tween service of the world
 * holds them all. Starting a tween returns a handle on which easing, delay and a completion
 * callback are set before the first frame runs. Pausing and killing go by target, so the image and
 * the transform of the same panel are separate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/anim/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/image_tweens.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// The references depend on the members above them: the world creates the panel, and the panel
// holds the image and the transform.
struct Tweens : ::testing::Test {
    TestWorld t;
    eng::SceneObject& panel = t.object("Panel");
    eng::ui::Image& image = panel.addComponent<eng::ui::Image>();
    eng::Tweens& tweens = t.world().service<eng::Tweens>();
    eng::Transform& transform = panel.transform();
};

}  // namespace

TEST_F(Tweens, ReachTheirEndValueExactlyAtTheirDurationAndCompleteOnce) {
    float seen = 0;
    struct Case {
        const char* kind;
        // A function and not a running tween, so that each case starts only when its turn comes.
        std::function<eng::TweenHandle()> start;
        std::function<float()> read;
        float halfway, end;
    };
    // The halfway values are midpoints, as the default easing is linear: scale 1 to 3 gives 2,
    // alpha 1 to 0.2 gives 0.6, and 10 to -4 gives 3.
    const Case cases[] = {
        {"scale",
         [&] {
             return tweens.scale(transform, {3, 3, 3}, 1);
         },
         [&] { return transform.localScale().y; }, 2, 3},
        {"alpha", [&] { return eng::ui::tweenAlpha(image, 0.2f, 1); }, [&] { return image.color.a; }, 0.6f, 0.2f},
        {"fill", [&] { return eng::ui::tweenFill(image, 0.3f, 1); }, [&] { return image.fillAmount(); }, 0.65f, 0.3f},
        {"value", [&] { return tweens.value(panel, 10, -4, 1, [&](float v) { seen = v; }); }, [&] { return seen; }, 3, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        int completions = 0;
        c.start().onComplete([&] { ++completions; });
        t.run(0.5);
        EXPECT_NEAR(c.read(), c.halfway, 1e-4);
        // 0.98 s in all, one frame before the end, so completion must not have come yet.
        t.run(0.48);
        EXPECT_EQ(completions, 0);
        t.run(0.02);
        // Compared exactly: the last frame has to write the end value itself.
        EXPECT_EQ(c.read(), c.end);
        EXPECT_EQ(completions, 1);
        t.run(0.2);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(Tweens, FollowTheirEasing) {
    eng::ui::tweenFill(image, 0, 1).ease(eng::Ease::OutSine);
    t.run(0.5);
    // The fill falls from 1 to 0 and has covered 0.7071 of the way at half time.
    EXPECT_NEAR(image.fillAmount(), 1 - 0.70710678f, 1e-4);
}

TEST_F(Tweens, StartFromWhereverTheTargetIsWhenTheDelayEnds) {
    tweens.scale(transform, {4, 4, 4}, 1).delay(0.2f);
    t.run(0.1);
    EXPECT_EQ(transform.localScale().x, 1);
    // Changed during the delay. The last 0.5 s of the run is half of the tween: from 2 to 4 that
    // is 3, whereas a start value taken at creation would give 2.5.
    transform.setLocalScale({2, 2, 2});
    t.run(0.1 + 0.5);
    EXPECT_NEAR(transform.localScale().x, 3, 1e-4);
}

TEST_F(Tweens, PauseResumeAndKillEveryTweenOfATarget) {
    int completions = 0;
    eng::ui::tweenAlpha(image, 0, 1).onComplete([&] { ++completions; });
    eng::ui::tweenFill(image, 0, 1).onComplete([&] { ++completions; });
    tweens.scale(transform, {2, 2, 2}, 1);

    // One call holds both image tweens. The scale tween goes on, since its target is the
    // transform.
    tweens.pause(image);
    t.run(0.2);
    EXPECT_EQ(image.color.a, 1);
    EXPECT_EQ(image.fillAmount(), 1);
    EXPECT_GT(transform.localScale().x, 1);
    // A paused tween still counts as tweening.
    EXPECT_TRUE(tweens.isTweening(image));

    tweens.resume(image);
    t.run(0.5);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-4);
    EXPECT_NEAR(image.fillAmount(), 0.5f, 1e-4);

    // Killing leaves the values where they are, without jumping to the end and without running the
    // callbacks.
    tweens.kill(image);
    EXPECT_FALSE(tweens.isTweening(image));
    EXPECT_TRUE(tweens.isTweening(transform));
    t.run(1);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-4);
    EXPECT_EQ(completions, 0);
}

TEST_F(Tweens, StopAdvancingWhileTheTimeScaleIsZero) {
    bool done = false;
    eng::ui::tweenFill(image, 0, 0.2f).onComplete([&] { done = true; });
    t.run(0.1);
    eng::Time::setTimeScale(0);
    t.run(1);
    EXPECT_NEAR(image.fillAmount(), 0.5f, 1e-4);
    EXPECT_FALSE(done);
    eng::Time::setTimeScale(1);
    // The 0.1 s before the pause and the 0.1 s after it add up to the 0.2 s duration.
    t.run(0.1);
    EXPECT_TRUE(done);
}

TEST_F(Tweens, DropATweenWhoseTargetIsGoneWithoutItsCallback) {
    bool done = false;
    eng::ui::tweenAlpha(image, 0, 0.1f).onComplete([&] { done = true; });
    // Destroying the panel takes its image, the tween's target, with it. The tween ends quietly:
    // no callback and no error line.
    t.world().destroy(panel);
    t.run(0.5);
    EXPECT_FALSE(done);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST_F(Tweens, LetACompletionCallbackStartAndKillTweens) {
    eng::SceneObject& other = t.object("Other");
    tweens.scale(other.transform(), {5, 5, 5}, 1);
    // The callback runs while the service is advancing its tweens, so both adding one and removing
    // another have to work at that moment.
    eng::ui::tweenFill(image, 0.5f, 0.1f).onComplete([&] {
        eng::ui::tweenFill(image, 0, 0.1f);
        tweens.kill(other.transform());
    });
    t.run(0.1);
    // The tween started in the callback has not moved the fill yet; it begins from 0.5 and reaches
    // 0 in the next 0.1 s.
    EXPECT_EQ(image.fillAmount(), 0.5f);
    EXPECT_TRUE(tweens.isTweening(image));
    // This tween had 0.9 s left to run, so only the kill can have ended it.
    EXPECT_FALSE(tweens.isTweening(other.transform()));
    t.run(0.1);
    EXPECT_EQ(image.fillAmount(), 0);
}

TEST_F(Tweens, ReportAThrowingCallbackAsAnErrorLineAndGoOn) {
    eng::ui::tweenAlpha(image, 0, 0.1f).onComplete([] { throw std::runtime_error("no sound"); });
    eng::ui::tweenFill(image, 0, 0.2f);
    t.run(0.2);
    // The line names the object, the component and the callback, followed by the exception's text.
    EXPECT_TRUE(t.log().contains("Panel#Image.onComplete: no sound"));
    EXPECT_EQ(image.fillAmount(), 0);
}
