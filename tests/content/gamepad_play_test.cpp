// Level 1 played with a gamepad from SDL's virtual joystick driver: it walks, looks,
// fires and pauses; the touch controls give way to it; unplugged mid-fight, the level
// stops on its pause panel.
#include <gtest/gtest.h>

#include "engine/app/app_focus.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_taps.h"
#include "game/arsenal/firearm.h"
#include "game/player/playercontroller.h"
#include "game/progress/game_manager.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"
#include "support/virtual_pad.h"

using namespace rotline;
using testing_support::TestWorld;
using testing_support::VirtualPad;

namespace {

// Each test gets a fresh level with the pad plugged in. The world is declared before the pad
// because the pad is built on it, and members are destroyed in reverse, so the pad goes first.
struct PadLevel : ::testing::Test {
    TestWorld t;
    VirtualPad pad{t.world()};

    // The preferences are written before the scene loads, so the level opens with them. The
    // briefing has to be closed here, since the level stands still behind it and no stick would
    // move the player.
    PadLevel() {
        Preferences& prefs = Preferences::Instance();
        prefs.Level(1);
        prefs.EquipWeaponId("weapon0");
        prefs.TotalAmmo(400);
        // EXPECT rather than ASSERT, since googletest's fatal assertions return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(eng::Scenes::loadNow("GamePlay"));
        run(1.5);
        EXPECT_TRUE(eng::ui::tapButton(t.world(), "op:btnCloseBriefing"));
        run(0.5);
    }
    void run(double seconds) { pad.run(t, seconds); }
    // The short run after the release lets the game see the button up, so two holds in a row count
    // as two presses.
    void hold(SDL_GameControllerButton button, double seconds) {
        pad.press(button);
        run(seconds);
        pad.release(button);
        run(0.1);
    }
    playercontroller& player() { return *playercontroller::instance; }
};

}  // namespace

TEST_F(PadLevel, TheSticksWalkAndTurnAndTheRightTriggerFires) {
    const eng::Vec3 start = player().transform().position();
    // SDL's vertical stick axis is negative upwards, so -1 is a full push forward.
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, -1);
    run(0.8);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_GT((player().transform().position() - start).length(), 0.5f);

    const eng::Quat facing = player().transform().rotation();
    pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, 1);
    run(0.3);
    pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    EXPECT_GT(eng::angle(facing, player().transform().rotation()), 5.0f);

    Firearm& gun = *t.world().find("/playerController/Head/MainCamera/WeaponRoot/weapon0")->getComponent<Firearm>();
    const int clip = gun.currentammo;
    pad.tilt(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    run(0.3);
    pad.tilt(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    run(0.3);
    EXPECT_LT(gun.currentammo, clip);
    EXPECT_EQ(t.world().service<eng::Input>().device(), eng::InputDevice::Gamepad);
    t.expectNoErrorLines();
}

TEST_F(PadLevel, StartPausesAndResumes) {
    hold(SDL_CONTROLLER_BUTTON_START, 0.05);
    EXPECT_TRUE(t.shown("/Canvas/pauseMenu"));
    EXPECT_EQ(eng::Time::timeScale(), 0);
    // The same button leads out again, and it must be read while the time scale is 0.
    hold(SDL_CONTROLLER_BUTTON_START, 0.05);
    EXPECT_FALSE(t.shown("/Canvas/pauseMenu"));
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(PadLevel, TheTouchControlsGiveWayToThePadAndComeBackAtTheNextTouch) {
    auto& touch = t.world().service<eng::ui::TouchMode>();
    const char* stick = "/TouchControlRig/TouchCanvas/TouchControls/Stick";
    touch.touched();
    run(0.1);
    EXPECT_TRUE(t.shown(stick));
    // A pad button press is enough to take the device over from touch, and the on-screen stick
    // hides with it.
    hold(SDL_CONTROLLER_BUTTON_X, 0.1);
    EXPECT_FALSE(t.shown(stick));
    touch.touched();
    run(0.1);
    EXPECT_TRUE(t.shown(stick));
    EXPECT_EQ(t.world().service<eng::Input>().device(), eng::InputDevice::Touch);
}

TEST_F(PadLevel, UnpluggedMidFightTheLevelStopsOnItsPausePanelUntilThePlayerResumes) {
    GameManager& game = *GameManager::instance;
    // The stick is still pushed forward when the pad goes, and the test never centres it, so the
    // last check can tell whether the push outlives the pad.
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, -1);
    run(0.3);
    pad.unplug();
    run(0.1);
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(game.pnPause->activeInHierarchy());
    // With focus kept, the pause can only be put down to the lost pad, not to the window being
    // left.
    EXPECT_TRUE(t.world().service<eng::AppFocus>().focused()) << "the window keeps its focus";
    const eng::Vec3 stopped = player().transform().position();
    pad.plugIn();
    run(0.5);
    EXPECT_EQ(eng::Time::timeScale(), 0) << "plugged in again, the level still waits";
    ASSERT_TRUE(eng::ui::tapButton(t.world(), "op:btn_resume"));
    run(0.5);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    // At the pace the first test asks for, over 0.5 in 0.8 s, a stick still held would carry the
    // player about 0.3 in this half second, well past the 0.05 allowed.
    EXPECT_NEAR((player().transform().position() - stopped).length(), 0, 0.05f) << "the unplugged stick holds nothing";
    t.expectNoErrorLines();
}
