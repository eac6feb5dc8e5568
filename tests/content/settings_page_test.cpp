// The settings page as the player reaches it: from the main menu and from both pause
// menus of a level, each with its way back, its tabs, controls that set the options at
// once and a reset that takes them all back.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/progress/player_options.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// Neither helper checks its lookup, so a path must name an existing object that carries the
// component itself, not on a child. The slider comes back as a reference to the live component,
// good only while its scene stays loaded.
struct Screens : TestWorld {
    std::string text(const std::string& path) { return world().find(path)->getComponent<eng::ui::Text>()->text; }
    eng::ui::Slider& slider(const std::string& path) { return *world().find(path)->getComponent<eng::ui::Slider>(); }
};

}  // namespace

// Counts on the options standing at their defaults when it starts: invert off, quality HIGH, frame
// cap 60 and render scale 100. The steps build on each other, since the reset at the end has
// something to undo only because of the changes before it.
TEST(SettingsPage, FromTheMainMenuItsTabsAndControlsSetTheOptionsAndResetTakesThemBack) {
    Screens s;
    ASSERT_TRUE(eng::Scenes::loadNow("MainMenu"));
    s.frames(2);
    const std::string page = "/Canvas/SettingsPage";
    const std::string card = page + "/Card/";
    s.tap("/Canvas/MainMenu/Settings");
    EXPECT_TRUE(s.shown(page));
    EXPECT_FALSE(s.shown("/Canvas/MainMenu"));
    EXPECT_TRUE(s.shown(card + "Controls"));

    // Controls is already open, so it is tapped last: each tap then has to change the page, and
    // the loop ends on the tab the next steps use. Every tap is checked against all five pages, so
    // a page left open under another fails too.
    for (const char* tab : {"View", "Graphics", "Sound", "Hud", "Controls"}) {
        s.tap(card + "Tabs/" + tab);
        for (const char* other : {"Controls", "View", "Graphics", "Sound", "Hud"})
            EXPECT_EQ(s.shown(card + other), std::string(other) == tab) << tab << " shows " << other;
    }

    // One reference serves for the whole test, so the reset has to change this same object for the
    // later checks to see it.
    PlayerOptions& o = PlayerOptions::current();
    EXPECT_EQ(s.text(card + "Controls/InvertY/Choice/Label"), "OFF");
    s.tap(card + "Controls/InvertY/Choice");
    EXPECT_TRUE(o.flag("opt.invertY"));
    EXPECT_EQ(s.text(card + "Controls/InvertY/Choice/Label"), "ON");
    s.slider(card + "Controls/LookX/Slider").setValue(2.5f);
    EXPECT_FLOAT_EQ(o.real("opt.lookSensitivityX"), 2.5f);
    // The option is checked right after setValue, with no frame between, but the text beside the
    // slider is given a frame to catch up.
    s.frames(1);
    EXPECT_EQ(s.text(card + "Controls/LookX/Value"), "2.5\u00d7");

    s.tap(card + "Tabs/Graphics");
    EXPECT_EQ(s.text(card + "Graphics/Quality/Choice/Label"), "HIGH");
    // A tap steps to the next choice and wraps at the end: HIGH is stored as 2, so the step after
    // it is stored as 0.
    s.tap(card + "Graphics/Quality/Choice");
    EXPECT_EQ(o.whole("opt.graphics"), 0) << "after HIGH comes LOW";
    s.tap(card + "Graphics/FrameCap/Choice");
    EXPECT_EQ(o.whole("opt.frameCap"), 0) << "after 60 comes none";
    EXPECT_EQ(s.text(card + "Graphics/FrameCap/Choice/Label"), "NONE");
    // Normalized 0 is the slider's low end, which is 50 and not 0, so the slider cannot ask for a
    // smaller scale.
    s.slider(card + "Graphics/RenderScale/Slider").setNormalizedValue(0);
    EXPECT_EQ(o.whole("opt.renderScale"), 50);

    // Tapped while Graphics is open, yet invertY from the Controls tab must go back as well: the
    // reset is not limited to the visible tab.
    s.tap(card + "Reset");
    EXPECT_FALSE(o.flag("opt.invertY"));
    EXPECT_EQ(o.whole("opt.graphics"), 2);
    EXPECT_EQ(o.whole("opt.renderScale"), 100);
    EXPECT_EQ(s.text(card + "Graphics/Quality/Choice/Label"), "HIGH") << "the page follows the reset";
    EXPECT_FLOAT_EQ(s.slider(card + "Graphics/RenderScale/Slider").value(), 100);

    s.tap(card + "Back");
    EXPECT_FALSE(s.shown(page));
    EXPECT_TRUE(s.shown("/Canvas/MainMenu"));
    EXPECT_EQ(s.log().count(eng::LogLevel::Error), 0u);
}

TEST(SettingsPage, BothPauseMenusOfALevelLeadToItAndBackToThemselves) {
    Screens s;
    Preferences::Instance().Level(1);
    ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
    s.run(1.5);

    // The keyboard's pause menu: its Options entry.
    s.input().tapKey(eng::Key::Escape);
    s.frames(2);
    s.tap("/Canvas/pauseMenu/Options");
    EXPECT_TRUE(s.shown("/Canvas/SettingCanvas/Card/Controls"));
    // On this canvas the way back is back2 and Back stays hidden; the main menu and the touch
    // panel use Back.
    EXPECT_TRUE(s.shown("/Canvas/SettingCanvas/Card/back2"));
    EXPECT_FALSE(s.shown("/Canvas/SettingCanvas/Card/Back"));
    s.tap("/Canvas/SettingCanvas/Card/Tabs/Sound");
    // The 0.4 set here is read again further down from the pause menu's own slider.
    s.slider("/Canvas/SettingCanvas/Card/Sound/Master/Slider").setValue(0.4f);
    EXPECT_FLOAT_EQ(PlayerOptions::current().real("opt.volumeMaster"), 0.4f);
    s.tap("/Canvas/SettingCanvas/Card/back2");
    EXPECT_FALSE(s.shown("/Canvas/SettingCanvas"));
    EXPECT_TRUE(s.shown("/Canvas/pauseMenu"));

    // Its sound page's slider is the same master volume.
    s.tap("/Canvas/pauseMenu/Settings");
    s.tap("/Canvas/settingmenu/Sound");
    EXPECT_FLOAT_EQ(s.slider("/Canvas/settingmenu/soundcontrol/Volume/Slider").value(), 0.4f);
    // The pages are left in the reverse order of opening. Resume has to bring the time scale back
    // to 1 so that the touch pause below starts from a running level.
    s.tap("/Canvas/settingmenu/soundcontrol/Back");
    s.tap("/Canvas/settingmenu/Back");
    s.tap("/Canvas/pauseMenu/Resume");
    EXPECT_EQ(eng::Time::timeScale(), 1);

    // The touch pause panel.
    s.tap("op:btn_pause");
    ASSERT_TRUE(s.shown("/LevelPanels/pnPause"));
    s.tap("/LevelPanels/pnPause/Card/Settings");
    // This page sits under LevelPanels and hides the panel that opened it, so its Back must show
    // pnPause again and not the keyboard's menu.
    EXPECT_TRUE(s.shown("/LevelPanels/SettingsPage"));
    EXPECT_FALSE(s.shown("/LevelPanels/pnPause"));
    EXPECT_EQ(eng::Time::timeScale(), 0) << "the level stays paused behind it";
    s.tap("/LevelPanels/SettingsPage/Card/Back");
    EXPECT_FALSE(s.shown("/LevelPanels/SettingsPage"));
    EXPECT_TRUE(s.shown("/LevelPanels/pnPause"));
    EXPECT_EQ(s.log().count(eng::LogLevel::Error), 0u);
}
