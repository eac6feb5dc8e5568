// The touch layout editor of the main menu on a phone-shaped screen: a control dragged,
// resized, faded and mirrored there is stored at once and stands so in a level; "reset
// layout" brings the shipped one back; a screen of another shape takes the nearest saved
// layout, kept on the screen.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_taps.h"
#include "game/menus/player_touch_layout.h"
#include "game/menus/touch_layout_editor.h"
#include "game/progress/player_options.h"
#include "game/progress/preferences.h"
#include "support/briefing.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// The shape, 800 / 360 = 2.22, is what the key of the stored layout ends in, as the log line
// checked further down shows.
constexpr eng::ScreenSize kPhone{800, 360};

struct Editor : ::testing::Test {
    TestWorld t;
    eng::ui::PointerRouter& router = t.world().service<eng::ui::PointerRouter>();

    // The screen is set before the menu loads, so its pages are laid out for the phone from the
    // first frame. The load is checked with EXPECT because gtest's ASSERT macros cannot be used in
    // a constructor.
    Editor() {
        t.world().service<eng::Renderer>().setScreen(kPhone);
        EXPECT_TRUE(eng::Scenes::loadNow("MainMenu"));
        t.run(0.5);
    }
    // Looked up on each call, so no pointer to the editor is kept across a scene load.
    TouchLayoutEditor& editor() { return *t.world().find("/LayoutCanvas/TouchLayoutEditor")->getComponent<TouchLayoutEditor>(); }
    void open() {
        // The page handed over is the one that DONE brings back.
        editor().Open(t.world().find("/Canvas/MainMenu"));
        t.frames(2);
    }
    // A control's centre on the screen, in the editor or in a level.
    eng::Vec2 centre(const std::string& path) {
        const eng::SceneObject* o = t.world().find(path);
        eng::ScreenSize s = eng::screenSize();
        // Lays out the whole UI for the current screen size and takes the middle of the object's
        // rectangle, mapped to screen coordinates. An object without an entry in the layout fails
        // the test and yields the zero point, so the caller still runs on.
        for (const auto& e : eng::ui::layoutUi(t.world(), s.width, s.height))
            if (e.object == o) return e.toScreen.apply((e.min + e.max) * 0.5f);
        ADD_FAILURE() << "not laid out: " << path;
        return {};
    }
    void drag(eng::Vec2 from, eng::Vec2 to) {
        // One finger, id 1, moves in two steps: from (700, 100) to (400, 200) it passes (550,
        // 150). The id must be the same throughout for the calls to make up one gesture.
        router.press(1, from);
        router.drag(1, (from + to) * 0.5f);
        router.drag(1, to);
        router.release(1, to);
        t.frames(1);
    }
    std::string stored() { return PlayerOptions::current().text(touchLayoutKey(kPhone)); }
};

}  // namespace

TEST_F(Editor, ADraggedResizedFadedControlIsStoredAtOnceAndStandsSoInALevel) {
    open();
    const std::string fire = "/LayoutCanvas/TouchLayoutEditor/Controls/Fire";
    drag(centre(fire), {400, 200});
    EXPECT_EQ(editor().chosen(), "Fire");
    EXPECT_NEAR(centre(fire).x, 400, 1);
    EXPECT_NEAR(centre(fire).y, 200, 1);
    ASSERT_FALSE(stored().empty()) << "stored the moment the finger lifts";
    // The sliders act on the chosen control, which is Fire because the drag above picked it.
    editor().sizeSlider->setValue(1.4f);
    editor().opacitySlider->setValue(0.5f);
    // Parsed from the stored text, not read from the editor, so this proves that each slider
    // change was saved without pressing DONE.
    auto layout = eng::ui::TouchLayout::fromText(stored());
    ASSERT_TRUE(layout);
    EXPECT_NEAR(layout->places.at("Fire").scale, 1.4f, 1e-3);
    EXPECT_NEAR(layout->places.at("Fire").opacity, 0.5f, 1e-3);
    ASSERT_TRUE(eng::ui::tapButton(t.world(), "/LayoutCanvas/TouchLayoutEditor/Bar/Done"));
    t.frames(1);
    EXPECT_TRUE(t.world().find("/Canvas/MainMenu")->activeSelf()) << "back where the editor was opened from";

    // In a level the fire button stands there, fainter and larger, and fires.
    Preferences::Instance().Level(1);
    ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
    t.world().service<eng::ui::TouchMode>().touched();
    t.run(2.5);
    // The briefing is closed before the fire button is pressed, so that the press reaches the
    // play.
    ASSERT_TRUE(eng::ui::tapButton(t.world(), "op:btnCloseBriefing"));
    t.run(0.2);
    const std::string levelFire = "/TouchControlRig/TouchCanvas/TouchControls/Fire";
    const eng::Vec2 at = centre(levelFire);
    EXPECT_NEAR(at.x, 400, 1);
    EXPECT_NEAR(at.y, 200, 1);
    router.press(1, at);
    // The frame runs while the finger is still down; the button is read before the release.
    t.frames(1);
    EXPECT_TRUE(t.world().service<eng::Input>().button("Fire1"));
    router.release(1, at);
    t.expectNoErrorLines();
}

TEST_F(Editor, MirroringSwapsSidesAndResetBringsTheShippedLayoutBack) {
    open();
    const std::string stick = "/LayoutCanvas/TouchLayoutEditor/Controls/Stick";
    const eng::Vec2 shipped = centre(stick);
    ASSERT_TRUE(eng::ui::tapButton(t.world(), "/LayoutCanvas/TouchLayoutEditor/Bar/Hand"));
    t.frames(1);
    // Mirroring maps x to 800 - x on this screen, so a stick centred at 120 would move to 680.
    EXPECT_NEAR(centre(stick).x, 800 - shipped.x, 1);
    EXPECT_EQ(editor().handLabel->text, "LEFT-HANDED");
    EXPECT_TRUE(eng::ui::TouchLayout::fromText(stored())->mirrored);
    ASSERT_TRUE(eng::ui::tapButton(t.world(), "/LayoutCanvas/TouchLayoutEditor/Bar/Reset"));
    t.frames(1);
    EXPECT_NEAR(centre(stick).x, shipped.x, 1);
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(editor().handLabel->text, "RIGHT-HANDED");
}

// A layout saved on a tablet reaches the phone, which has none; once reset there, the phone
// keeps the shipped layout, in the editor and in a level, not the tablet's again.
TEST_F(Editor, AResetScreenKeepsTheShippedLayoutThoughAnotherShapeHasOneSaved) {
    eng::ui::TouchLayout tablet;
    // A centre is a fraction of the screen, not pixels: 0.5 of the phone's 800 is the 400 expected
    // below.
    tablet.places["Fire"].centre = {0.5f, 0.5f};
    storeTouchLayout({1024, 768}, tablet);
    const std::string fire = "/LayoutCanvas/TouchLayoutEditor/Controls/Fire";
    open();
    EXPECT_NEAR(centre(fire).x, 400, 1) << "the tablet's layout, as the nearest saved";
    t.tap("/LayoutCanvas/TouchLayoutEditor/Bar/Reset");
    const eng::Vec2 shipped = centre(fire);
    // Being well away from 400 shows that the tablet's layout is gone; without this the comparison
    // after reopening could pass with the wrong layout.
    EXPECT_GT(shipped.x, 600);
    // This lookup falls back to the nearest saved shape, so an empty result means the reset
    // outranks the tablet's layout, which is still stored.
    EXPECT_TRUE(storedTouchLayout(kPhone).places.empty());
    t.tap("/LayoutCanvas/TouchLayoutEditor/Bar/Done");
    open();
    EXPECT_NEAR(centre(fire).x, shipped.x, 1) << "opened again, the editor shows the shipped layout";
    EXPECT_NEAR(centre(fire).y, shipped.y, 1);
}

// Saved on the phone, with a control dragged to the very corner; then played on a tablet.
TEST_F(Editor, AScreenOfAnotherShapeTakesTheNearestSavedLayoutKeptOnIt) {
    open();
    // One pixel inside the corner; enlarging the button to 1.6 there would push it over the edges
    // if nothing held it back.
    drag(centre("/LayoutCanvas/TouchLayoutEditor/Controls/Jump"), {799, 1});
    editor().sizeSlider->setValue(1.6f);
    const eng::ScreenSize tablet{1024, 768};
    t.world().service<eng::Renderer>().setScreen(tablet);
    t.frames(2);
    // With no text under the tablet's own key, the Jump place found below can only come from the
    // phone's layout.
    EXPECT_EQ(PlayerOptions::current().text(touchLayoutKey(tablet)), "") << "nothing saved for the tablet's shape";
    const eng::ui::TouchLayout layout = storedTouchLayout(tablet);
    ASSERT_TRUE(layout.places.count("Jump"));
    ASSERT_TRUE(eng::ui::tapButton(t.world(), "/LayoutCanvas/TouchLayoutEditor/Bar/Done"));
    for (const auto& e : eng::ui::layoutUi(t.world(), tablet.width, tablet.height)) {
        if (e.object->name != "Jump") continue;
        // The mapping to the screen may flip an axis, so min and max are sorted again before they
        // are compared with the edges. Half a pixel is allowed for rounding.
        const eng::Vec2 a = e.toScreen.apply(e.min), b = e.toScreen.apply(e.max);
        EXPECT_GE(std::min(a.x, b.x), -0.5f);
        EXPECT_LE(std::max(a.x, b.x), tablet.width + 0.5f);
        EXPECT_GE(std::min(a.y, b.y), -0.5f);
    }
    // Text that cannot be parsed counts as no layout: the result is empty and one log line names
    // the key.
    PlayerOptions::current().setText(touchLayoutKey(kPhone), "abc");
    EXPECT_TRUE(storedTouchLayout(kPhone).places.empty());
    EXPECT_EQ(t.log().countContaining("touch layout: [opt.touchLayout.2.22] is no layout"), 1u);
}

TEST(EditorInALevel, ThePauseMenusSettingsPageOpensItAndDoneLeadsBack) {
    // No phone screen is set here, unlike in the fixture, so the editor opens on the test world's
    // default screen.
    TestWorld t;
    Preferences::Instance().Level(1);
    ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
    testing_support::closeBriefing(t);
    t.input().tapKey(eng::Key::Escape);
    t.frames(2);
    // The order matters: the TouchLayout button is on the settings page that the first tap opens.
    for (const char* button : {"/Canvas/pauseMenu/Settings", "/Canvas/settingmenu/TouchLayout"}) t.tap(button);
    EXPECT_TRUE(t.shown("/LayoutCanvas/TouchLayoutEditor"));
    EXPECT_FALSE(t.shown("/Canvas/settingmenu"));
    EXPECT_TRUE(t.shown("/LayoutCanvas/TouchLayoutEditor/Controls/Fire")) << "the controls show on a desktop too";
    t.input().tapKey(eng::Key::Escape);  // the editor's DONE, as B would
    t.frames(2);
    EXPECT_FALSE(t.shown("/LayoutCanvas/TouchLayoutEditor"));
    EXPECT_EQ(eng::Time::timeScale(), 1) << "Escape also resumed the level, as from every page of the pause menu";
    EXPECT_FALSE(t.shown("/Canvas/settingmenu")) << "no page is left over the play";
}
