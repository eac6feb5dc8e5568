/*
 * Sends presses, drags and releases to the pointer router and checks which button or slider
 * answers. Most tests call the router directly with a pointer id and a position; one goes through
 * the simulated mouse and whole frames instead. A button clicks on release, and only if the same
 * pointer pressed it and is still over it. The buttons report to a receiver whose list of calls
 * shows who was clicked, and in what order.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/slider.h"
#include "ui_test.h"

namespace {

// Two overlapping buttons, "Back" under "Front", on a canvas at the reference size.
const char* kButtons = R"([{ "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
    { "name": "Receiver", "components": [{ "type": "TestReceiver" }] },
    { "name": "Back", "components": [
        { "type": "RectTransform", "sizeDelta": [400, 200] }, { "type": "Image" },
        { "type": "Button", "onClick": [{ "target": "/Canvas/Receiver#TestReceiver", "op": "say", "arg": "back" }] } ] },
    { "name": "Front", "components": [
        { "type": "RectTransform", "sizeDelta": [100, 100] }, { "type": "Image" },
        { "type": "Button", "onClick": [{ "target": "/Canvas/Receiver#TestReceiver", "op": "say", "arg": "front" }] } ],
      "children": [{ "name": "Label", "components": [{ "type": "RectTransform", "sizeDelta": [300, 40] },
                                                     { "type": "Text", "text": "FRONT" }] }] } ] }])";

// Loads the two overlapping buttons afresh for each test, so a press left open or a changed flag
// does not reach the next one.
struct Routing : ::testing::Test {
    ui_test::UiWorld t;
    eng::ui::PointerRouter& router = t.world().service<eng::ui::PointerRouter>();

    Routing() { t.load("Menu", kButtons); }
    std::vector<std::string>& calls() { return t.receiver("/Canvas/Receiver").calls; }
    eng::ui::Button& button(const std::string& name) {
        return *t.world().find("/Canvas/" + name)->getComponent<eng::ui::Button>();
    }
    // Both halves use the same id, because the router matches a release to its press by pointer.
    void tap(eng::Vec2 at) {
        router.press(1, at);
        router.release(1, at);
    }
};

}  // namespace

TEST_F(Routing, TheTopmostButtonUnderThePointerTakesTheTap) {
    struct Case {
        eng::Vec2 at;
        std::vector<std::string> calls;
    };
    // The canvas centre is at 640, 360. Back is 400 wide and spans x 440 to 840, Front is 100 wide
    // and spans 590 to 690. The label spans 490 to 790, so x 760 lies on the label and on Back but
    // outside Front.
    const Case cases[] = {
        {{640, 360}, {"say front"}},  // both under it: the one drawn last wins
        {{760, 360}, {"say back"}},   // only the back one; the front's wide label does not catch pointers
        {{100, 100}, {}},             // nothing there
    };
    for (const Case& c : cases) {
        calls().clear();
        tap(c.at);
        EXPECT_EQ(calls(), c.calls) << c.at.x << "," << c.at.y;
    }
}

TEST_F(Routing, AButtonThatIsNotInteractableBlocksWithoutClicking) {
    button("Front").interactable = false;
    // The press counts as taken although nothing can click. The empty list afterwards shows that
    // it did not fall through to Back, which lies under the same point.
    EXPECT_TRUE(router.press(1, {640, 360}));
    router.release(1, {640, 360});
    EXPECT_TRUE(calls().empty());
}

// Front ends at x 690, so the release at 800 is outside it. The pressed state has to end even
// though no click follows.
TEST_F(Routing, ReleasingAwayFromThePressedButtonCancelsTheTap) {
    router.press(1, {640, 360});
    EXPECT_TRUE(button("Front").pressed);
    EXPECT_EQ(button("Front").tint(), button("Front").pressedColor);
    router.release(1, {800, 360});  // over the back button now, which never saw the press
    EXPECT_FALSE(button("Front").pressed);
    EXPECT_TRUE(calls().empty());
}

// The second finger goes down on Back, to the right of Front, while the first still holds Front.
// Lifting the second must click Back alone and leave the first press open, to click on its own
// release.
TEST_F(Routing, EachFingerKeepsItsOwnPress) {
    router.press(1, {640, 360});
    router.press(2, {800, 360});
    router.release(2, {800, 360});
    EXPECT_EQ(calls(), (std::vector<std::string>{"say back"}));
    router.release(1, {640, 360});
    EXPECT_EQ(calls(), (std::vector<std::string>{"say back", "say front"}));
}

TEST_F(Routing, TheMouseOfTheInputLayerTapsOnRelease) {
    t.input().movePointer({640, 360});
    t.input().holdPointer();
    // The router is not called here; the frame carries the held mouse to it. The click has to wait
    // for the frame after the release.
    t.frames(1);
    EXPECT_TRUE(calls().empty());
    t.input().releasePointer();
    t.frames(1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"say front"}));
}

TEST(PointerRouting, DraggingASliderSetsItsValueFromLeftToRight) {
    ui_test::UiWorld t;
    t.load("Settings", R"([{ "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
        { "name": "Volume", "components": [{ "type": "RectTransform", "sizeDelta": [400, 40] }, { "type": "Image" },
                                           { "type": "Slider", "minValue": 0, "maxValue": 10 }] } ] }])");
    auto& router = t.world().service<eng::ui::PointerRouter>();
    auto& slider = *t.world().find("/Canvas/Volume")->getComponent<eng::ui::Slider>();
    // The slider is 400 wide around x 640, so it starts at 440. (540 - 440) / 400 is 0.25, and a
    // quarter of the range 0 to 10 is 2.5.
    router.press(1, {540, 360});  // a quarter of the way along
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    // Unclamped, x 2000 would give 39. The drag also goes on working outside the slider's
    // rectangle while the pointer is held.
    router.drag(1, {2000, 360});  // past the end
    EXPECT_FLOAT_EQ(slider.value(), 10);
    router.release(1, {2000, 360});
    // x 440 is the left end and would set 0 if the pointer still held the slider; the value
    // staying at 10 shows that the release let go of it.
    router.drag(1, {440, 360});  // no longer held
    EXPECT_FLOAT_EQ(slider.value(), 10);
}
