// A gamepad from SDL's virtual joystick driver through the gamepad source into the input layer.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input.h"
#include "support/test_world.h"
#include "support/virtual_pad.h"

using testing_support::TestWorld;
using testing_support::VirtualPad;

namespace {

// The pad is built from the world, so it must be declared after it; members are initialised in
// this order and destroyed in reverse.
struct Gamepad : ::testing::Test {
    TestWorld t;
    eng::Input& input = t.world().service<eng::Input>();
    VirtualPad pad{t.world()};

    // Pumps the pad's events before stepping, so that a change made just before this call shows in
    // the frame it runs.
    void frame() {
        pad.pump();
        t.frames(1);
    }
};

}  // namespace

TEST_F(Gamepad, EachButtonHoldsTheGamesButtonsAndKeys) {
    struct Case {
        SDL_GameControllerButton pad;
        std::vector<const char*> buttons;
        std::vector<eng::Key> keys;
    };
    // Named buttons and key codes are separate lists, and an empty one means nothing is checked
    // for that kind. Start, for example, acts as the Escape key and the d-pad as the arrow keys.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, {"Jump", "Submit"}, {}},
        {SDL_CONTROLLER_BUTTON_B, {"Crouch", "Cancel"}, {}},
        {SDL_CONTROLLER_BUTTON_X, {"Reload"}, {}},
        {SDL_CONTROLLER_BUTTON_Y, {"Inventory"}, {}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {"ThrowGrenade", "ThrowObject"}, {}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {"Melee", "Mlee"}, {}},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, {"Fire2"}, {}},
        {SDL_CONTROLLER_BUTTON_BACK, {"Action"}, {}},
        {SDL_CONTROLLER_BUTTON_START, {}, {eng::Key::Escape}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {}, {eng::Key::UpArrow}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {}, {eng::Key::DownArrow}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {}, {eng::Key::LeftArrow}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {}, {eng::Key::RightArrow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.pad));
        pad.press(c.pad);
        frame();
        for (const char* b : c.buttons) EXPECT_TRUE(input.buttonDown(b)) << b;
        for (eng::Key k : c.keys) EXPECT_TRUE(input.keyDown(k)) << eng::keyName(k);
        // With the button still held, the next frame must show it as down but no longer as just
        // pressed.
        frame();
        for (const char* b : c.buttons) EXPECT_TRUE(input.button(b) && !input.buttonDown(b)) << b;
        pad.release(c.pad);
        frame();
        for (const char* b : c.buttons) EXPECT_TRUE(input.buttonUp(b)) << b;
        for (eng::Key k : c.keys) EXPECT_TRUE(input.keyUp(k)) << eng::keyName(k);
    }
}

TEST_F(Gamepad, SticksMoveAndLookTriggersFireAndAimAndTheDpadSteps) {
    struct Case {
        const char* what;
        std::function<void()> set;
        float horizontal, vertical, lookX, lookY;
        bool fire, aim;
    };
    // Look value of a right stick pushed all the way; the cases below are fractions of it.
    const float full = eng::SdlGamepadInput::kStickLook;
    // SDL's stick y grows downwards, so a tilt of -1 on the left stick reads as Vertical 1, and a
    // right stick pulled down looks by -full. The look follows the square of the tilt: half gives
    // 0.5 * 0.5 = 0.25, a quarter of the turn with its sign kept. The left stick passes 0.6
    // through unchanged but drops 0.1 as dead zone. A trigger fires at 0.9 and not at 0.3.
    const Case cases[] = {
        {"left stick right and up", [&] { pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0.6f), pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, -1); },
         0.6f, 1, 0, 0, false, false},
        {"left stick inside the dead zone", [&] { pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0.1f); }, 0, 0, 0, 0, false, false},
        {"right stick full right and down",
         [&] { pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, 1), pad.tilt(SDL_CONTROLLER_AXIS_RIGHTY, 1); }, 0, 0, full, -full, false,
         false},
        {"right stick half left: a quarter of the turn", [&] { pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, -0.5f); }, 0, 0, -full / 4, 0,
         false, false},
        {"triggers pulled",
         [&] { pad.tilt(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f), pad.tilt(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1); }, 0, 0, 0, 0,
         true, true},
        {"triggers brushed", [&] { pad.tilt(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.3f); }, 0, 0, 0, 0, false, false},
        {"d-pad left and down", [&] { pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), pad.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN); },
         -1, -1, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        frame();
        EXPECT_NEAR(input.axisRaw("Horizontal"), c.horizontal, 1e-3);
        EXPECT_NEAR(input.axisRaw("Vertical"), c.vertical, 1e-3);
        EXPECT_NEAR(input.axisRaw("Mouse X"), c.lookX, 1e-3);
        EXPECT_NEAR(input.axisRaw("Mouse Y"), c.lookY, 1e-3);
        EXPECT_EQ(input.button("Fire1"), c.fire);
        EXPECT_EQ(input.button("Aim"), c.aim);
        // Centres all axes and lets go of the d-pad, then runs a frame; a tilt left over would add
        // to the next case's readings.
        for (auto axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
                          SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            pad.tilt(axis, 0);
        pad.release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        pad.release(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        frame();
    }
}

TEST_F(Gamepad, APressShorterThanAFrameGoesDownOnce) {
    for (int taps : {1, 2}) {
        int downs = 0;
        // Four frames for at most two taps leave room for a press that shows later than the frame
        // it was made in.
        for (int frame = 0; frame < 4; ++frame) {
            if (frame < taps) {
                pad.press(SDL_CONTROLLER_BUTTON_A);
                // SDL must see the button down before it comes up. Without this pump it would find
                // only the final state, unchanged from before, and report no press.
                pad.pump();
                pad.release(SDL_CONTROLLER_BUTTON_A);
            }
            // The loop counter hides the method of the same name, hence the explicit this.
            this->frame();
            downs += input.buttonDown("Jump");
        }
        EXPECT_EQ(downs, taps);
    }
}

TEST_F(Gamepad, PadsComeAndGoAndAnUnpluggedPadLetsGoOfAllItHeld) {
    // The fixture's pad is already connected before the first frame.
    EXPECT_EQ(pad.source().connected(), 1);
    pad.press(SDL_CONTROLLER_BUTTON_X);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, -1);
    frame();
    ASSERT_TRUE(input.button("Reload"));
    // Button and stick are still held here and are never let go, so the up edge and the centred
    // axis below must come from the unplugging alone.
    pad.unplug();
    frame();
    EXPECT_EQ(pad.source().connected(), 0);
    EXPECT_TRUE(input.buttonUp("Reload"));
    EXPECT_EQ(input.axisRaw("Vertical"), 0);
    // The count is back to 1 before any frame runs, and the press made right after it shows on the
    // first frame.
    pad.plugIn();
    EXPECT_EQ(pad.source().connected(), 1);
    pad.press(SDL_CONTROLLER_BUTTON_Y);
    frame();
    EXPECT_TRUE(input.buttonDown("Inventory")) << "a pad plugged in while the game runs plays at once";
}

// The pad in use unplugged counts as the device lost; a pad nobody touched, or one given
// up for the keyboard, goes quietly.
TEST_F(Gamepad, UnpluggingThePadInUseLosesTheDeviceAndAnIdleOneDoesNot) {
    struct Case {
        const char* what;
        bool used;
        bool keyboardAfter;
        int lost;
    };
    for (const Case& c : {Case{"in use", true, false, 1}, Case{"never touched", false, false, 0},
                          Case{"put down for the keyboard", true, true, 0}}) {
        SCOPED_TRACE(c.what);
        pad.plugIn();
        // The count keeps growing from case to case, so only the difference made by this case is
        // compared.
        const int before = input.devicesLost();
        // Sets the same start for each case, whatever device the one before left in use.
        input.useDevice(eng::InputDevice::KeyboardMouse);
        if (c.used) {
            // A tilt well outside the dead zone is what makes the gamepad the device in use; being
            // plugged in is not enough.
            pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, 0.8f);
            frame();
            EXPECT_EQ(input.device(), eng::InputDevice::Gamepad);
            pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        }
        // Switching to the keyboard first means the unplugged pad is no longer in use, so the
        // count must stay as it was.
        if (c.keyboardAfter) input.useDevice(eng::InputDevice::KeyboardMouse);
        pad.unplug();
        frame();
        EXPECT_EQ(input.devicesLost() - before, c.lost);
        // The keyboard and mouse are in use after each case, including the one where the pad was
        // lost while playing.
        EXPECT_EQ(input.device(), eng::InputDevice::KeyboardMouse);
    }
}
