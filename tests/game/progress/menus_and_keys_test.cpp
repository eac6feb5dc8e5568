/*
 * Drives the time keys, typed text, filling image and pause menu through a test world, with
 * simulated key taps, direct calls and measured stretches of time. The time scale is shared static
 * state: menu methods and keys write it, and the tests read it back or set it beforehand to
 * imitate another part of the game. The PauseLayer fixture wires a GameUiManager to stand-alone
 * objects, so a test sees a menu step purely as objects switched on or off and a changed scale.
 */
#include <gtest/gtest.h>

#include "engine/anim/tweens.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/auto_text.h"
#include "game/progress/fill_animation.h"
#include "game/progress/game_ui_manager.h"
#include "game/progress/key_press_paused.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

TEST(TimeKeys, TheFirstKeyDownInTableOrderSetsTheScale) {
    TestWorld t;
    t.object("Keys").addComponent<KeyPressPaused>();
    t.input().tapKey(eng::Key::Alpha8);
    t.frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 0.05f);
    // Both keys go down within one frame, and a single scale must come out of it whichever was
    // tapped first.
    t.input().tapKey(eng::Key::Alpha9);
    t.input().tapKey(eng::Key::Alpha7);
    t.frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    // Without a new key the scale stays at zero. The component still has to read keys while time
    // stands still, or Alpha0 below could not bring it back to 1.
    t.frames(3);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    t.input().tapKey(eng::Key::Alpha0);
    t.frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST(TypedText, AppearsLetterByLetter) {
    TestWorld t;
    auto& o = t.object("Label");
    auto& label = o.addComponent<eng::ui::Text>();
    // The text is in place before the typer is added: the typer keeps the full string in message
    // while the label shows just the part typed so far.
    label.text = "abc";
    auto& typer = o.addComponent<AutoText>();
    t.frames(1);
    EXPECT_EQ(label.text, "a");
    EXPECT_EQ(typer.message, "abc");
    t.run(0.2);
    EXPECT_EQ(label.text, "ab");
    t.run(0.2);
    EXPECT_EQ(label.text, "abc");
    // The sequence outlives the last letter by one more 0.2 s step: after 0.18 s it still runs,
    // and 0.02 s later it has ended.
    t.run(0.18);
    EXPECT_EQ(typer.runningSequences(), 1u);
    t.run(0.02);
    EXPECT_EQ(typer.runningSequences(), 0u);
}

TEST(FillingImages, RefillFromEmptyWhenShownAgain) {
    TestWorld t;
    auto& o = t.object("Ring");
    o.setActive(false);
    auto& image = o.addComponent<eng::ui::Image>();
    image.setFillAmount(0);
    // The target is set while the object is still off, so the fill that starts on showing it
    // already runs towards 0.8.
    o.addComponent<FillAnimation>().amount = 0.8f;
    o.setActive(true);
    t.run(0.34);
    float halfway = image.fillAmount();
    EXPECT_GT(halfway, 0.4f);
    EXPECT_LT(halfway, 0.8f);
    o.setActive(false);
    // Hiding empties the image at once, with no frame in between.
    EXPECT_EQ(image.fillAmount(), 0.0f);
    o.setActive(true);
    t.frames(1);
    // Still below 0.1 one frame after being shown again, so the fill starts over instead of going
    // on from where it was hidden.
    EXPECT_LT(image.fillAmount(), 0.1f);
    t.run(0.7);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.8f);
}

namespace {

struct PauseLayer : ::testing::Test {
    TestWorld t;
    // Members are initialised in declaration order, so t must stay first: the objects below are
    // created in it.
    eng::SceneObject& player = t.object("Player");
    eng::SceneObject& camera = hidden("MenuCamera");
    eng::SceneObject& pause = hidden("pauseMenu");
    eng::SceneObject& settings = hidden("settingmenu");
    eng::SceneObject& settingCanvas = hidden("SettingCanvas");
    eng::SceneObject& back1 = t.object("back1");
    eng::SceneObject& back2 = hidden("back2");
    GameUiManager& ui = t.object("GameUi").addComponent<GameUiManager>();

    eng::SceneObject& hidden(const std::string& name) {
        auto& o = t.object(name);
        o.setActive(false);
        return o;
    }
    // The fields are filled before the first frame, so the manager does not run a frame without
    // them.
    void SetUp() override {
        ui.Player = &player;
        ui.MenuCamera = &camera;
        ui.pauseMenu = &pause;
        ui.settingmenu = &settings;
        ui.SettingCanvas = &settingCanvas;
        ui.back1 = &back1;
        ui.back2 = &back2;
        t.frames(1);
    }
    // The tapped frame and one after it, so the next tap is a fresh key-down.
    void escape() {
        t.input().tapKey(eng::Key::Escape);
        t.frames(2);
    }
};

}  // namespace

TEST_F(PauseLayer, EscapeTwiceReturnsToPlay) {
    escape();
    EXPECT_FALSE(player.activeSelf());
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(eng::Input::current().cursorVisible());
    escape();
    EXPECT_TRUE(player.activeSelf());
    EXPECT_FALSE(camera.activeSelf());
    EXPECT_FALSE(pause.activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(PauseLayer, EscapeDuringBulletTimeDoesNothing) {
    // 0.35 is neither running nor frozen, and Escape must leave both the scale and the objects
    // alone.
    eng::Time::setTimeScale(0.35f);
    escape();
    EXPECT_TRUE(player.activeSelf());
    EXPECT_FALSE(pause.activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 0.35f);
}

TEST_F(PauseLayer, EscapeUnfreezesAnotherPauseWithoutClosingItsPanel) {
    auto& outOfAmmo = t.object("OutOfAmmo");
    // The scale is zero while the pause menu is hidden, as when some other panel froze the game.
    // Escape then just restores the scale to 1, and that panel stays up.
    eng::Time::setTimeScale(0);
    escape();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_TRUE(outOfAmmo.activeSelf());
    EXPECT_TRUE(player.activeSelf());
}

TEST_F(PauseLayer, TheSettingsPagesSwapTheBackButtons) {
    // Starting from 0.6 shows that the settings button itself stops time.
    eng::Time::setTimeScale(0.6f);
    ui.settingButtonPressed();
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(settings.activeSelf());
    ui.backButtonPressed();
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_FALSE(settings.activeSelf());

    // The other way into the settings: this one opens SettingCanvas and shows back2 in place of
    // back1, and SettingsBack() swaps them again.
    ui.PauseSettings();
    EXPECT_FALSE(pause.activeSelf());
    EXPECT_TRUE(settingCanvas.activeSelf());
    EXPECT_FALSE(back1.activeSelf());
    EXPECT_TRUE(back2.activeSelf());
    ui.SettingsBack();
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_TRUE(back1.activeSelf());
    EXPECT_FALSE(back2.activeSelf());
}

TEST_F(PauseLayer, QuitLoadsTheQuitScene) {
    ui.quitButtonPressed();
    t.frames(1);
    EXPECT_EQ(eng::Scenes::activeName(), "scene2");
}
