// The pause menus of a level as the player goes through them: every entry leads
// where its name says and back again, and leaving the level never strands the player.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/app_focus.h"
#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_taps.h"
#include "game/progress/game_manager.h"
#include "game/progress/player_options.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// Walks through the pause pages of a running level, then through what happens when the application
// loses the focus. The struct is itself a test world that loads level 1, runs it for 1.5 s and
// presses Escape, so a test built on it starts on the pause menu with time stopped. From there
// tests tap buttons by path and check which page is shown, the time scale and the active scene.
// The focus test uses a plain world instead, because it needs a level that is still in play.
struct PausedLevel : TestWorld {
    PausedLevel() {
        Preferences::Instance().Level(1);
        EXPECT_TRUE(eng::Scenes::loadNow("GamePlay"));
        run(1.5);
        input().tapKey(eng::Key::Escape);
        frames(2);
        EXPECT_TRUE(shown("/Canvas/pauseMenu"));
        EXPECT_EQ(eng::Time::timeScale(), 0);
    }
};

}  // namespace

TEST(PauseMenu, EveryEntryLeadsToItsPageAndBackAgain) {
    PausedLevel p;
    struct Entry {
        const char* button;
        const char* page;
        const char* back;
    };
    // All entries are walked in one paused level, so each way back must end on the pause menu for
    // the next entry to be tapped.
    for (Entry e : {Entry{"/Canvas/pauseMenu/Menu", "/Canvas/mainCanvas", "/Canvas/mainCanvas/Back"},
                    Entry{"/Canvas/pauseMenu/Options", "/Canvas/SettingCanvas", "/Canvas/SettingCanvas/Card/back2"},
                    Entry{"/Canvas/pauseMenu/Settings", "/Canvas/settingmenu", "/Canvas/settingmenu/Back"}}) {
        SCOPED_TRACE(e.button);
        p.tap(e.button);
        EXPECT_TRUE(p.shown(e.page));
        EXPECT_FALSE(p.shown("/Canvas/pauseMenu"));
        p.tap(e.back);
        EXPECT_FALSE(p.shown(e.page));
        EXPECT_TRUE(p.shown("/Canvas/pauseMenu"));
    }
    EXPECT_EQ(p.log().count(eng::LogLevel::Error), 0u);
}

TEST(PauseMenu, TheSoundPageSetsTheVolumeAndLeadsBack) {
    PausedLevel p;
    p.tap("/Canvas/pauseMenu/Settings");
    p.tap("/Canvas/settingmenu/Sound");
    ASSERT_TRUE(p.shown("/Canvas/settingmenu/soundcontrol"));
    auto& slider = *p.world().find("/Canvas/settingmenu/soundcontrol/Volume/Slider")->getComponent<eng::ui::Slider>();
    // The slider has to open at the volume in force, not at a position of its own.
    EXPECT_FLOAT_EQ(slider.value(), eng::Audio::current().volume());
    slider.setValue(0.3f);
    // One frame carries the slider's value on to the audio and the stored option.
    p.frames(1);
    EXPECT_FLOAT_EQ(eng::Audio::current().volume(), 0.3f);
    EXPECT_FLOAT_EQ(PlayerOptions::current().real("opt.volumeMaster"), 0.3f) << "kept as the player's option";
    p.tap("/Canvas/settingmenu/soundcontrol/Back");
    EXPECT_FALSE(p.shown("/Canvas/settingmenu/soundcontrol"));
    // Back climbs one step only, from the sound controls to the settings page that opened them.
    EXPECT_TRUE(p.shown("/Canvas/settingmenu"));
}

TEST(PauseMenu, EscapeFromAnyPageResumesWithNoPageLeftOverThePlay) {
    PausedLevel p;
    p.tap("/Canvas/pauseMenu/Menu");
    // Pressed while a subpage is open and the pause menu itself is hidden, so it has to close the
    // page as well as restart time.
    p.input().tapKey(eng::Key::Escape);
    p.frames(2);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(p.shown("/Canvas/mainCanvas"));
    EXPECT_TRUE(p.shown("/playerController"));
}

TEST(PauseMenu, TheMainPageLeadsToTheMainMenu) {
    PausedLevel p;
    p.tap("/Canvas/pauseMenu/Menu");
    p.tap("/Canvas/mainCanvas/ToMenu");
    p.run(1);
    EXPECT_EQ(eng::Scenes::activeName(), "MainMenu");
}

// Quitting the level from the paused menu: the scene it leads to runs, and leads back.
TEST(PauseMenu, QuittingTheLevelLeadsToARunningSceneWithAWayBackToTheMenu) {
    PausedLevel p;
    // Locked on purpose before leaving; otherwise the cursor checks below would pass even if
    // quitting never released it.
    p.world().service<eng::Input>().setCursorLocked(true);
    p.tap("/Canvas/pauseMenu/Quit");
    EXPECT_EQ(eng::Scenes::activeName(), "scene2");
    EXPECT_EQ(eng::Time::timeScale(), 1) << "a scene entered from a pause starts at normal speed";
    EXPECT_FALSE(eng::Input::current().cursorLocked());
    EXPECT_TRUE(eng::Input::current().cursorVisible());
    // A time scale of 1 alone does not show that the scene runs, so the level time is also
    // required to advance.
    const double entered = eng::Time::levelTime();
    p.run(0.5);
    EXPECT_GT(eng::Time::levelTime(), entered);
    p.input().tapKey(eng::Key::Escape);
    p.frames(2);
    ASSERT_TRUE(eng::ui::tapButton(p.world(), "op:btn_MainMenu"));
    p.run(1);
    EXPECT_EQ(eng::Scenes::activeName(), "MainMenu");
    EXPECT_EQ(p.log().count(eng::LogLevel::Error), 0u);
}

// Another window taking the focus (or a phone's home button) mid-fight: the level stops
// on its pause panel, muted, and waits there for the player, whatever the focus does next.
TEST(FocusLoss, PausesALevelInPlayUntilThePlayerResumes) {
    TestWorld t;
    Preferences::Instance().Level(1);
    ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
    t.run(1.5);
    // The briefing is closed first so that the focus is lost during play and not on a panel that
    // is already open.
    ASSERT_TRUE(eng::ui::tapButton(t.world(), "op:btnCloseBriefing"));
    t.frames(2);
    GameManager& game = *GameManager::instance;
    eng::AppFocus& focus = t.world().service<eng::AppFocus>();
    focus.setFocused(false);
    t.frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 0);
    // This is the game manager's own panel, separate from the /Canvas/pauseMenu that Escape opens;
    // the last part of the test relies on the difference.
    EXPECT_TRUE(game.pnPause->activeInHierarchy());
    EXPECT_FALSE(game.pnGamePlay->activeInHierarchy());
    // Paused and muted are two states: regaining the focus lifts the mute, while the pause lasts
    // until the resume button is tapped.
    EXPECT_TRUE(eng::Audio::current().paused());
    EXPECT_TRUE(eng::Audio::current().muted());
    focus.setFocused(true);
    t.frames(2);
    EXPECT_EQ(eng::Time::timeScale(), 0) << "back in focus, the level still waits";
    EXPECT_FALSE(eng::Audio::current().muted());
    ASSERT_TRUE(eng::ui::tapButton(t.world(), "op:btn_resume"));
    t.frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(eng::Audio::current().paused());
    // Already paused from the keyboard, a loss leaves the keyboard's menu as it is.
    t.input().tapKey(eng::Key::Escape);
    t.frames(2);
    ASSERT_TRUE(t.shown("/Canvas/pauseMenu"));
    focus.setFocused(false);
    t.frames(1);
    // The manager's panel must stay hidden here, or two pause menus would lie on top of each
    // other.
    EXPECT_FALSE(game.pnPause->activeInHierarchy());
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}
