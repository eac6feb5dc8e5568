// The shipped menus from the keyboard and a gamepad (SDL's virtual joystick driver): the
// focus, A or Return to confirm, B or Escape to go back.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/ui_taps.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"
#include "support/virtual_pad.h"

using namespace rotline;
using testing_support::TestWorld;
using testing_support::VirtualPad;

namespace {

// Plays the menus through a virtual pad and keyboard taps, checking which panels are shown and
// which object holds the focus. Each test gets its own world and pad, and the pad is declared
// after the world because it is built from it. A test loads a scene, lets it settle, then
// alternates taps with checks; each tap also runs the world, so a check sees the state after the
// reaction. The steps of a test build on each other, since a panel opened by one tap is where the
// next one lands.
struct Menus : ::testing::Test {
    TestWorld t;
    VirtualPad pad{t.world()};

    void run(double seconds) { pad.run(t, seconds); }
    // The button is down for 0.06 s of running and up for another 0.3 s, so press and release fall
    // in different frames and two taps in a row count as two presses.
    void tap(SDL_GameControllerButton button) {
        pad.press(button);
        run(0.06);
        pad.release(button);
        run(0.3);
    }
    // No focus gives the word "nothing" instead of a null dereference, which also reads well in a
    // failed comparison.
    std::string focused() {
        const eng::Component* c = t.world().service<eng::ui::FocusNavigator>().focused();
        return c ? c->object().name : "nothing";
    }
};

}  // namespace

TEST_F(Menus, APadPlayerGoesFromTheMainMenuIntoALevelAndBackOutOfEachPanel) {
    Preferences::Instance().TotalAmmo(400);
    ASSERT_TRUE(eng::Scenes::loadNow("MainMenu"));
    run(1);
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_NE(focused(), "nothing") << "a pad player always sees where the focus is";
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(t.shown("/Canvas/MainMenu")) << "B on the main menu leaves it alone";
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(focused(), "Play");
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(t.shown("/Canvas/panel_weapons"));
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(t.shown("/Canvas/MainMenu"));
    EXPECT_FALSE(t.shown("/Canvas/panel_weapons"));
    // No direction is pressed after B, so this A reopens the shop only if the focus came back to
    // the main menu's Play.
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(t.shown("/Canvas/panel_weapons"));
    EXPECT_EQ(focused(), "Play") << "the shop's own PLAY";
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(t.shown("/Canvas/panelLevel"));
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(t.shown("/Canvas/MainMenu")) << "the level panel's BACK leads to the main menu";
    EXPECT_FALSE(t.shown("/Canvas/panelLevel"));
    // The first A opens the shop, the second presses the shop's own PLAY.
    tap(SDL_CONTROLLER_BUTTON_A);
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(t.shown("/Canvas/panelLevel"));
    EXPECT_EQ(focused(), "Level1");
    tap(SDL_CONTROLLER_BUTTON_A);
    // The level may take a while to load: up to 30 steps of 0.5 s, 15 s in all, ending early once
    // the scene is active. The check below reports a timeout.
    for (int i = 0; i < 30 && eng::Scenes::activeName() != "GamePlay"; ++i) run(0.5);
    EXPECT_EQ(eng::Scenes::activeName(), "GamePlay");
    EXPECT_EQ(Preferences::Instance().Level(), 1);
    t.expectNoErrorLines();
}

TEST_F(Menus, ReturnSpaceOrThePadsAConfirmTheBriefing) {
    Preferences::Instance().Level(1);
    ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
    run(2.5);  // the black cover of the start lifted
    const std::string briefing = "/MissionPanels/panelMission";
    for (const char* how : {"Return", "Space", "A"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(t.shown(briefing));
        if (std::string(how) == "A") {
            tap(SDL_CONTROLLER_BUTTON_A);
        } else {
            t.input().tapKey(*eng::keyFromName(how));
            run(0.1);
        }
        EXPECT_FALSE(t.shown(briefing));
        EXPECT_TRUE(t.shown("/playerController"));
        // Reopens the briefing, which the next pass needs to find on screen.
        ASSERT_TRUE(eng::ui::tapButton(t.world(), "op:btnOpenBriefing"));
        run(0.1);
    }
    t.expectNoErrorLines();
}

TEST_F(Menus, ThePadsBBacksOutOfEveryPauseMenuPageAndStartResumes) {
    Preferences::Instance().Level(1);
    ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
    run(2.5);
    tap(SDL_CONTROLLER_BUTTON_A);  // the briefing
    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(t.shown("/Canvas/pauseMenu"));
    for (const char* entry : {"/Canvas/pauseMenu/Menu", "/Canvas/pauseMenu/Options", "/Canvas/pauseMenu/Settings"}) {
        SCOPED_TRACE(entry);
        // Opened by path and not by moving the focus, so that only the way back depends on the
        // pad.
        ASSERT_TRUE(eng::ui::tapButton(t.world(), entry));
        run(0.1);
        EXPECT_FALSE(t.shown("/Canvas/pauseMenu"));
        tap(SDL_CONTROLLER_BUTTON_B);
        EXPECT_TRUE(t.shown("/Canvas/pauseMenu"));
    }
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(t.shown("/Canvas/pauseMenu")) << "B on the pause menu resumes";
    EXPECT_EQ(eng::Time::timeScale(), 1);
    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(t.shown("/Canvas/pauseMenu"));
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(t.shown("/Canvas/pauseMenu"));
    EXPECT_EQ(eng::Time::timeScale(), 1);
    t.expectNoErrorLines();
}
