/*
 * Drives the on-screen touch controls of a small scene and reads the outcome back through Input.
 * Presses and drags go to the PointerRouter with a pointer number and a screen position, then a
 * frame runs, and axes and buttons are read after it. Touch has to be switched on first: the stick
 * starts inactive, and the layout used to find a control leaves inactive objects out.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_layout.h"
#include "ui_test.h"

namespace {

struct TouchRig : ::testing::Test {
    ui_test::UiWorld t;
    // Both references come from the world declared above them, and members are initialised in
    // declaration order, so that order must stay.
    eng::ui::PointerRouter& router = t.world().service<eng::ui::PointerRouter>();
    eng::Input& input = t.world().service<eng::Input>();

    TouchRig() { t.load("Play", R"([{ "template": "ui/canvas", "children": [{ "template": "ui/touch_controls" }] }])"); }

    void useTouch() {
        t.world().service<eng::ui::TouchMode>().inUse = true;
        t.frames(1);
    }
    // The centre of a control on the screen.
    eng::Vec2 centre(const std::string& name) {
        // The middle is taken in the element's own space and then mapped to the screen, at the
        // same 1280 by 720 that the tests' fixed points assume.
        for (const auto& e : eng::ui::layoutUi(t.world(), 1280, 720))
            if (e.object->name == name) return e.toScreen.apply((e.min + e.max) * 0.5f);
        ADD_FAILURE() << "no control " << name;
        return {};
    }
};

}  // namespace

TEST_F(TouchRig, StaysHiddenAndLetsPressesThroughUntilTouchIsUsed) {
    t.frames(1);
    EXPECT_FALSE(t.world().find("/Canvas/TouchControls/Stick")->activeSelf());
    // With the controls hidden nothing takes the press, so the router answers false.
    EXPECT_FALSE(router.press(1, {1000, 300}));
    useTouch();
    EXPECT_TRUE(t.world().find("/Canvas/TouchControls/Stick")->activeSelf());
    EXPECT_TRUE(router.press(2, {1000, 300}));  // the look pad now
}

TEST_F(TouchRig, EachButtonHoldsItsInputButtonWhilePressed) {
    useTouch();
    const std::pair<const char*, const char*> buttons[] = {
        {"Fire", "Fire1"},           {"Aim", "Aim"},     {"Reload", "Reload"},      {"Jump", "Jump"}, {"Crouch", "Crouch"},
        {"Grenade", "ThrowGrenade"}, {"Melee", "Melee"}, {"Inventory", "Inventory"}};
    for (const auto& [control, name] : buttons) {
        eng::Vec2 at = centre(control);
        router.press(1, at);
        t.frames(1);
        EXPECT_TRUE(input.button(name)) << control;
        EXPECT_TRUE(input.buttonDown(name)) << control;
        // Every round uses pointer 1, so it is released before the next control is pressed. The
        // release shows up in Input after the following frame.
        router.release(1, at);
        t.frames(1);
        EXPECT_FALSE(input.button(name)) << control;
        EXPECT_TRUE(input.buttonUp(name)) << control;
    }
}

TEST_F(TouchRig, AButtonWithAKeyHoldsThatKeyToo) {
    useTouch();
    t.world().find("/Canvas/TouchControls/Reload")->getComponent<eng::ui::TouchButton>()->key = "R";
    eng::Vec2 at = centre("Reload");
    router.press(1, at);
    t.frames(1);
    EXPECT_TRUE(input.keyDown(eng::Key::R));
    EXPECT_TRUE(input.button("Reload"));
    router.release(1, at);
    t.frames(1);
    EXPECT_FALSE(input.key(eng::Key::R));
}

TEST_F(TouchRig, TheStickGivesMovementAxesWithinTheUnitCircle) {
    useTouch();
    eng::Vec2 c = centre("Stick");
    struct Case {
        eng::Vec2 offset;  // pixels from the centre; the stick is 260 across
        float horizontal, vertical;
    };
    // The radius is 130 pixels, so 65 to the right gives 0.5. Screen y runs down, so -130 gives +1
    // on the vertical axis. The offset 400, 400 lies far outside and is cut to length 1, or 0.7071
    // on each axis.
    const Case cases[] = {{{65, 0}, 0.5f, 0}, {{0, -130}, 0, 1}, {{400, 400}, 0.7071f, -0.7071f}, {{0, 0}, 0, 0}};
    router.press(1, c);
    for (const Case& k : cases) {
        router.drag(1, c + k.offset);
        t.frames(1);
        EXPECT_NEAR(input.axisRaw("Horizontal"), k.horizontal, 1e-3) << k.offset.x << "," << k.offset.y;
        EXPECT_NEAR(input.axisRaw("Vertical"), k.vertical, 1e-3) << k.offset.x << "," << k.offset.y;
    }
    // The stick is let go at full deflection, so a value left over after the release would show.
    router.drag(1, c + eng::Vec2{130, 0});
    router.release(1, c + eng::Vec2{130, 0});
    t.frames(1);
    EXPECT_EQ(input.axisRaw("Horizontal"), 0);
}

TEST_F(TouchRig, DraggingTheLookPadTurnsForOneFrameOnly) {
    useTouch();
    router.press(1, {1000, 300});
    // 30 pixels right and 20 up are read as 3 and 2, a tenth of the distance. The second frame has
    // no drag and must read zero.
    router.drag(1, {1030, 280});
    t.frames(1);
    EXPECT_FLOAT_EQ(input.axisRaw("Mouse X"), 3);
    EXPECT_FLOAT_EQ(input.axisRaw("Mouse Y"), 2);  // up the screen is up
    t.frames(1);
    EXPECT_EQ(input.axisRaw("Mouse X"), 0);
}

TEST_F(TouchRig, AStickAndAButtonWorkTogetherWithTwoFingers) {
    useTouch();
    // The first finger lands on the rim, 130 pixels out, and deflects the stick fully without a
    // drag.
    router.press(1, centre("Stick") + eng::Vec2{130, 0});
    router.press(2, centre("Fire"));
    t.frames(1);
    EXPECT_NEAR(input.axisRaw("Horizontal"), 1, 1e-3);
    EXPECT_TRUE(input.button("Fire1"));
}

TEST_F(TouchRig, AFingerTapShorterThanAFrameIsOnePressAndTwoTapsInTwoFramesAreTwo) {
    useTouch();
    const eng::Vec2 at = centre("Crouch");
    for (int taps : {1, 2}) {
        SCOPED_TRACE(taps);
        int downs = 0;
        for (int frame = 0; frame < 6; ++frame) {
            if (frame < taps) {
                t.input().movePointer(at);
                t.input().tapPointer();  // down and up again before the frame is sampled
            }
            t.frames(1);
            // buttonDown adds one for each frame that reports a press. Six frames leave room after
            // the last tap for a repeated or late press to be counted.
            downs += input.buttonDown("Crouch");
        }
        EXPECT_EQ(downs, taps);
        EXPECT_FALSE(input.button("Crouch"));
    }
}
