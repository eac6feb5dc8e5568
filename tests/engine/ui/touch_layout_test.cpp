// The touch controls placed by a player's layout: moved, resized, faded, mirrored for a
// left hand and kept on the screen, and still playing where they now stand.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/touch_layout.h"
#include "engine/ui/ui_layout.h"
#include "ui_test.h"

using eng::ui::TouchControlPlace;
using eng::ui::TouchLayout;

namespace {

// Loads the touch controls on a canvas and keeps a pointer to their layout component, which the
// tests use to apply a TouchLayout. Positions are then measured from a fresh layout of the scene,
// not from the values that were applied.
struct Layouts : ::testing::Test {
    ui_test::UiWorld t;
    eng::ui::PointerRouter& router = t.world().service<eng::ui::PointerRouter>();
    eng::Input& input = t.world().service<eng::Input>();
    eng::ui::TouchControlsLayout* controls = nullptr;

    Layouts() {
        t.load("Play", R"([{ "template": "ui/canvas", "children": [{ "template": "ui/touch_controls" }] }])");
        // Touch is reported and a frame run before anything is measured, because layoutUi leaves
        // out inactive objects.
        t.world().service<eng::ui::TouchMode>().touched();
        t.frames(1);
        controls = t.world().find("/Canvas/TouchControls")->getComponent<eng::ui::TouchControlsLayout>();
    }
    // A control's rectangle on the screen: left, top, right, bottom.
    std::array<float, 4> onScreen(const std::string& name) {
        // The current screen size is asked for on each call, so measurements follow a test that
        // changes the screen.
        eng::ScreenSize s = eng::screenSize();
        for (const auto& e : eng::ui::layoutUi(t.world(), s.width, s.height))
            if (e.object->name == name) {
                // The mapping to the screen turns y over, so the mapped min corner is not the
                // upper left one; the edges are sorted afterwards.
                eng::Vec2 a = e.toScreen.apply(e.min), b = e.toScreen.apply(e.max);
                return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
            }
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    eng::Vec2 centre(const std::string& name) {
        auto r = onScreen(name);
        return {(r[0] + r[2]) / 2, (r[1] + r[3]) / 2};
    }
    float alpha(const std::string& name) {
        // This is the alpha stored in the Image, read without painting.
        return t.world().find("/Canvas/TouchControls/" + name)->getComponent<eng::ui::Image>()->color.a;
    }
};

}  // namespace

TEST_F(Layouts, MoveResizeAndFadeAControlAndReadBackWhereEachStands) {
    // The shipped look is measured before the layout is applied, since scale and opacity are
    // checked as factors of it.
    const float shippedAlpha = alpha("Fire");
    const float shippedWidth = onScreen("Fire")[2] - onScreen("Fire")[0];
    TouchLayout layout;
    // The values are centre, scale and opacity. The centre is a share of the screen, so 0.5, 0.5
    // lands at 640, 360.
    layout.places["Fire"] = {{0.5f, 0.5f}, 1.5f, 0.5f};
    controls->apply(layout);
    t.frames(1);
    EXPECT_NEAR(centre("Fire").x, 640, 0.5f);
    EXPECT_NEAR(centre("Fire").y, 360, 0.5f);
    EXPECT_NEAR(onScreen("Fire")[2] - onScreen("Fire")[0], shippedWidth * 1.5f, 0.5f);
    EXPECT_FLOAT_EQ(alpha("Fire"), shippedAlpha * 0.5f);

    const TouchLayout now = controls->current();
    // Only Fire was placed, yet current() reports a place for each movable control, so a saved
    // layout is complete.
    EXPECT_EQ(now.places.size(), controls->movable().size());
    EXPECT_FALSE(now.places.count("LookPad")) << "the look area is not moved";
    EXPECT_NEAR(now.places.at("Fire").scale, 1.5f, 1e-4);
    EXPECT_NEAR(now.places.at("Fire").opacity, 0.5f, 1e-4);
    EXPECT_EQ(controls->controlAt({0.5f, 0.5f}), "Fire");

    // The text form must keep both a control that was placed and one left where it shipped.
    const auto back = TouchLayout::fromText(now.toText());
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->places.at("Stick").centre.x, now.places.at("Stick").centre.x, 1e-5);
    EXPECT_NEAR(back->places.at("Fire").opacity, 0.5f, 1e-5);
}

TEST_F(Layouts, MirroredForALeftHandTheStickAndTheLookAreaChangeSidesAndStillPlay) {
    const eng::Vec2 stick = centre("Stick"), fire = centre("Fire");
    TouchLayout layout;
    layout.mirrored = true;
    controls->apply(layout);
    t.frames(1);
    // Mirroring reflects x about the middle of the 1280-pixel screen and leaves y alone: a centre
    // at 200 would go to 1080.
    EXPECT_NEAR(centre("Stick").x, 1280 - stick.x, 0.5f);
    EXPECT_NEAR(centre("Fire").x, 1280 - fire.x, 0.5f);
    EXPECT_NEAR(centre("Fire").y, fire.y, 0.5f);
    // The look area must end at the middle, 640, with half a pixel allowed for rounding.
    EXPECT_LE(onScreen("LookPad")[2], 640.5f);

    const eng::Vec2 at = centre("Stick");
    router.press(1, at);
    // Only the place is mirrored, not the direction: 65 pixels to the left still reads -0.5.
    router.drag(1, at + eng::Vec2{-65, 0});
    t.frames(1);
    EXPECT_NEAR(input.axisRaw("Horizontal"), -0.5f, 1e-3);
    router.release(1, at);
    // The point 300, 200 lies in the left half, where the look area now is. A 30-pixel drag gives
    // 3, the same rate as on the right.
    router.press(2, {300, 200});
    router.drag(2, {330, 200});
    t.frames(1);
    EXPECT_FLOAT_EQ(input.axisRaw("Mouse X"), 3) << "the look area now on the left turns the view";
    EXPECT_TRUE(controls->current().mirrored);
}

// Dragged past the edge, or saved on a screen of another shape, a control stays whole on this one.
TEST_F(Layouts, EveryControlIsKeptWholeOnTheScreen) {
    struct Case {
        const char* what;
        int width, height;
        TouchControlPlace place;
    };
    for (const Case& c :
         {Case{"past the right edge", 1280, 720, {{1.3f, 0.5f}, 1, 1}},
          Case{"below the bottom, enlarged", 1280, 720, {{0.2f, -0.4f}, 1.6f, 1}},
          Case{"a wide phone", 800, 360, {{0.98f, 0.97f}, 1.6f, 1}}, Case{"a tablet", 1024, 768, {{0.01f, 0.5f}, 1, 1}}}) {
        SCOPED_TRACE(c.what);
        // The screen is set before the layout is applied and the frame run, so the controls are
        // fitted to the new size.
        t.world().service<eng::Renderer>().setScreen({c.width, c.height});
        TouchLayout layout;
        // Two controls get the same place. In the first case the centre would be at 1.3 times
        // 1280, or 1664, so each has to be pulled back until its right edge is within the 1280
        // pixels.
        layout.places["Fire"] = c.place;
        layout.places["Stick"] = c.place;
        controls->apply(layout);
        t.frames(1);
        // Jump and Reload are not named in the layout; they check that controls without a place of
        // their own also fit each screen shape.
        for (const char* name : {"Fire", "Stick", "Jump", "Reload"}) {
            const auto r = onScreen(name);
            EXPECT_GE(r[0], -0.5f) << name;
            EXPECT_GE(r[1], -0.5f) << name;
            EXPECT_LE(r[2], c.width + 0.5f) << name;
            EXPECT_LE(r[3], c.height + 0.5f) << name;
        }
    }
}

TEST(TouchLayoutText, ReadsOnlyALayoutAndBringsSizesAndOpacitiesIntoRange) {
    // Refused are text that is not JSON, a top level that is not an object, controls that are
    // missing or not an object, a control that is not an object, and a mirrored value that is not
    // a boolean.
    for (const char* bad : {"", "abc", "[]", R"({"mirrored": true})", R"({"controls": 3})", R"({"controls": {"Fire": 2}})",
                            R"({"mirrored": 1, "controls": {}})", R"({"mirrored": "yes", "controls": {}})"})
        EXPECT_FALSE(TouchLayout::fromText(bad)) << bad;
    // Numbers out of range do not make the text invalid: scale 9 comes down to the maximum and
    // opacity 0 up to the minimum. A missing mirrored flag reads as false.
    const auto layout = TouchLayout::fromText(R"({"controls": {"Fire": {"x": 0.2, "y": 0.3, "scale": 9, "opacity": 0}}})");
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->mirrored);
    EXPECT_FLOAT_EQ(layout->places.at("Fire").scale, TouchControlPlace::kMaxScale);
    EXPECT_FLOAT_EQ(layout->places.at("Fire").opacity, TouchControlPlace::kMinOpacity);
    EXPECT_FLOAT_EQ(layout->places.at("Fire").centre.y, 0.3f);
}
