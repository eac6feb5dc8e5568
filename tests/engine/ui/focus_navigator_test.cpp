// Menus from the keyboard and the pad: the focus, its frame, and what confirms and backs.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_painter.h"
#include "ui_test.h"

namespace {

// Play and Shop in a column, Shop with Extras to its right, a volume slider below, Back
// (the cancel button) at the bottom, and a play button that takes no focus; a dialog,
// hidden, covers them all with its own OK.
const char* kMenu = R"([{ "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
    { "name": "Receiver", "components": [{ "type": "TestReceiver" }] },
    { "name": "Play", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [300, 60] }, { "type": "Image" },
        { "type": "Button", "onClick": [{ "target": "/Canvas/Receiver#TestReceiver", "op": "say", "arg": "play" }] } ] },
    { "name": "Shop", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [300, 60] }, { "type": "Image" },
        { "type": "Button", "onClick": [{ "target": "/Canvas/Receiver#TestReceiver", "op": "say", "arg": "shop" }] } ] },
    { "name": "Extras", "components": [
        { "type": "RectTransform", "anchoredPosition": [400, 90], "sizeDelta": [200, 60] }, { "type": "Image" },
        { "type": "Button", "onClick": [{ "target": "/Canvas/Receiver#TestReceiver", "op": "say", "arg": "extras" }] } ] },
    { "name": "Volume", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [300, 40] }, { "type": "Image" },
        { "type": "Slider", "value": 0.5 } ] },
    { "name": "Back", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [300, 60] }, { "type": "Image" },
        { "type": "Button", "cancel": true,
          "onClick": [{ "target": "/Canvas/Receiver#TestReceiver", "op": "say", "arg": "back" }] } ] },
    { "name": "Pause", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 60] }, { "type": "Image" },
        { "type": "Button", "focusable": false,
          "onClick": [{ "target": "/Canvas/Receiver#TestReceiver", "op": "say", "arg": "pause" }] } ] },
    { "name": "Dialog", "active": false, "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] }, { "type": "Image" } ],
      "children": [
        { "name": "OK", "components": [
            { "type": "RectTransform", "sizeDelta": [200, 60] }, { "type": "Image" },
            { "type": "Button", "submit": true,
              "onClick": [{ "target": "/Canvas/Receiver#TestReceiver", "op": "say", "arg": "ok" }] } ] } ] } ] }])";

// Game code that answers Escape itself by closing the dialog, as a pause menu does.
struct EscapeCloser : eng::Component {
    // Must be set before a frame sees Escape go down, since onFrame goes through it.
    eng::SceneObject* dialog = nullptr;
    static void describe(eng::Describe<EscapeCloser>&) {}
    void onFrame() override {
        // Acts inside the frame in which the key goes down, the same frame in which the navigator
        // would answer it.
        if (eng::Input::current().keyDown(eng::Key::Escape)) dialog->setActive(false);
    }
};

// Plays the menu through simulated input. The helpers tap a key or a pad button and then run one
// frame, because a tap has no effect until a frame takes it up; checks can follow a helper
// directly.
struct Menu : ::testing::Test {
    ui_test::UiWorld t;
    eng::ui::FocusNavigator& navigator = t.world().service<eng::ui::FocusNavigator>();
    // The world's input service, needed to switch the active device. Taps are made through
    // t.input() instead.
    eng::Input& input = t.world().service<eng::Input>();

    // Each test starts one frame after the load, with the dialog hidden and no focus.
    Menu() {
        t.load("Menu", kMenu);
        t.frames(1);
    }
    // Hands out the receiver's own list, so clearing it through this reference resets what later
    // checks see.
    std::vector<std::string>& calls() { return t.receiver("/Canvas/Receiver").calls; }
    std::string focused() { return navigator.focused() ? navigator.focused()->object().name : "nothing"; }
    void key(eng::Key k) {
        t.input().tapKey(k);
        t.frames(1);
    }
    // Takes the name of an action and not of a physical button: "Submit" for the pad's A, "Cancel"
    // for its B.
    void padButton(const char* name) {
        t.input().tapButton(name);
        t.frames(1);
    }
};

}  // namespace

TEST_F(Menu, TheArrowsMoveTheFocusToTheNearestButtonThatWayAndReturnClicksIt) {
    EXPECT_EQ(focused(), "nothing") << "no focus before the keyboard is used";
    struct Step {
        eng::Key key;
        const char* focus;
    };
    // The first arrow only brings the focus in, at Play. Extras lies at y 90 and Shop at y 100, so
    // Right from Shop reaches it, while Down from Shop goes to Volume straight below. Repeated
    // steps test the edges: Right at Extras, Up at Play and Down at Back stay where they are, with
    // no wrapping round. Pause lies lower than Back but is not focusable, so Back is the last
    // stop.
    for (Step s : {Step{eng::Key::DownArrow, "Play"}, Step{eng::Key::DownArrow, "Shop"}, Step{eng::Key::RightArrow, "Extras"},
                   Step{eng::Key::RightArrow, "Extras"}, Step{eng::Key::LeftArrow, "Shop"}, Step{eng::Key::UpArrow, "Play"},
                   Step{eng::Key::UpArrow, "Play"}, Step{eng::Key::DownArrow, "Shop"}, Step{eng::Key::DownArrow, "Volume"},
                   Step{eng::Key::DownArrow, "Back"}, Step{eng::Key::DownArrow, "Back"}}) {
        key(s.key);
        EXPECT_EQ(focused(), s.focus) << eng::keyName(s.key);
    }
    // Moving the focus alone must click nothing.
    EXPECT_TRUE(calls().empty());
    // Two steps up from Back pass Volume and end on Shop, so Return and Space should each click
    // Shop.
    key(eng::Key::UpArrow);
    key(eng::Key::UpArrow);
    key(eng::Key::Return);
    key(eng::Key::Space);
    EXPECT_EQ(calls(), (std::vector<std::string>{"say shop", "say shop"}));
}

TEST_F(Menu, TheFocusedButtonIsFramedWhenDrawn) {
    // Paints the menu into a draw list and counts the vertices that have the frame's colour, so
    // the checks ask only for none or some. Nothing else in the menu may use that colour, or the
    // count without focus would not be 0.
    auto goldQuads = [&] {
        eng::DrawList out;
        const auto* focus = navigator.focused();
        // The painter is told which object to frame; null means that no frame is drawn.
        eng::ui::paintUi(eng::ui::layoutUi(t.world(), 1280, 720), out, focus ? &focus->object() : nullptr);
        int gold = 0;
        for (const auto& v : out.vertices()) gold += v.color.r == 1 && v.color.g == 0.78f && v.color.b == 0.3f;
        return gold;
    };
    EXPECT_EQ(goldQuads(), 0);
    key(eng::Key::DownArrow);
    EXPECT_GT(goldQuads(), 0);
}

TEST_F(Menu, ConfirmAndBackWithNoFocusClickTheScreensSubmitAndCancelButtons) {
    struct Case {
        const char* what;
        std::function<void()> press;
        bool dialog;
        std::vector<std::string> calls;
    };
    // The menu has a cancel button but no submit button, and the dialog has a submit button but no
    // cancel button. Return therefore does nothing on the bare menu, and Escape does nothing under
    // the dialog: it must not fall through to the covered Back.
    const Case cases[] = {
        {"Escape backs", [&] { key(eng::Key::Escape); }, false, {"say back"}},
        {"the pad's B backs", [&] { padButton("Cancel"); }, false, {"say back"}},
        {"Return with no submit button does nothing", [&] { key(eng::Key::Return); }, false, {}},
        {"Return confirms the dialog", [&] { key(eng::Key::Return); }, true, {"say ok"}},
        {"the pad's A confirms the dialog", [&] { padButton("Submit"); }, true, {"say ok"}},
        {"Escape under the dialog reaches nothing", [&] { key(eng::Key::Escape); }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for every case, so no case depends on how the one before left the dialog. The frame
        // lets the change take hold, and the calls are cleared last so that only this press
        // counts.
        t.world().find("/Canvas/Dialog")->setActive(c.dialog);
        t.frames(1);
        calls().clear();
        c.press();
        EXPECT_EQ(calls(), c.calls);
    }
}

TEST_F(Menu, ADialogOverTheMenuHoldsTheFocus) {
    key(eng::Key::DownArrow);
    ASSERT_EQ(focused(), "Play");
    t.world().find("/Canvas/Dialog")->setActive(true);
    t.frames(1);
    EXPECT_EQ(focused(), "OK") << "the focus follows the player to the new screen";
    // Play and Shop lie above OK and Back lies below it, yet none of them may take the focus while
    // the dialog covers them.
    for (eng::Key k : {eng::Key::DownArrow, eng::Key::LeftArrow, eng::Key::UpArrow}) {
        key(k);
        EXPECT_EQ(focused(), "OK");
    }
}

TEST_F(Menu, LeftAndRightStepAFocusedSlider) {
    auto& volume = *t.world().find("/Canvas/Volume")->getComponent<eng::ui::Slider>();
    // Down brings the focus to Play, then Shop, then Volume.
    for (eng::Key k : {eng::Key::DownArrow, eng::Key::DownArrow, eng::Key::DownArrow}) key(k);
    ASSERT_EQ(focused(), "Volume");
    key(eng::Key::RightArrow);
    // One press moves the value by 0.05, from 0.5 to 0.55; the two Left presses below bring it to
    // 0.45. The comparison allows for the rounding of repeated steps.
    EXPECT_FLOAT_EQ(volume.value(), 0.55f);
    key(eng::Key::LeftArrow);
    key(eng::Key::LeftArrow);
    EXPECT_FLOAT_EQ(volume.value(), 0.45f);
    // Left and Right were spent on the slider and did not move the focus away.
    EXPECT_EQ(focused(), "Volume");
}

TEST_F(Menu, AMousePressPutsTheFocusAwayAndAPadPlayerAlwaysHasOne) {
    key(eng::Key::DownArrow);
    ASSERT_EQ(focused(), "Play");
    t.input().tapPointer();
    t.frames(1);
    EXPECT_EQ(focused(), "nothing");
    // Switching to the pad is enough: the next frame puts the focus on Play without a direction
    // being pressed, as a pad has no pointer to fall back on.
    input.useDevice(eng::InputDevice::Gamepad);
    t.frames(1);
    EXPECT_EQ(focused(), "Play");
}

// Two cancel buttons could answer the same Escape: the dialog's OK, and the menu's Back that is
// uncovered once the dialog closes. The game code has already used the key, so neither may click.
TEST_F(Menu, AKeyTheGameAnswersItselfIsNotAnsweredAgain) {
    eng::SceneObject& dialog = *t.world().find("/Canvas/Dialog");
    auto& closer = t.object("Closer").addComponent<EscapeCloser>();
    closer.dialog = &dialog;
    // The dialog's OK is the cancel button too: the game closed the dialog first.
    dialog.transform().child(0).object().getComponent<eng::ui::Button>()->cancel = true;
    dialog.setActive(true);
    // The dialog has to be open for a frame before the key, so that Escape meets it as the current
    // screen.
    t.frames(1);
    calls().clear();
    key(eng::Key::Escape);
    EXPECT_FALSE(dialog.activeSelf());
    EXPECT_TRUE(calls().empty()) << "neither the dialog's button nor the Back under it";
}
