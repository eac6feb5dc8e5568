#pragma once
// A pad of SDL's virtual joystick driver read by a real gamepad source of the test's input
// layer: what SDL reports goes the way the window's pump sends it.
#include "engine/core/world.h"
#include "engine/input/sdl_gamepad_input.h"
#include "engine/input/virtual_gamepad.h"
#include "support/test_world.h"

namespace testing_support {

class VirtualPad {
public:
    // Adds a gamepad source to the world's input and plugs a pad in.
    explicit VirtualPad(eng::World& world);
    ~VirtualPad() { unplug(); }

    void press(SDL_GameControllerButton button) { pad_.setButton(button, true); }
    void release(SDL_GameControllerButton button) { pad_.setButton(button, false); }
    void tilt(SDL_GameControllerAxis axis, float value) { pad_.setAxis(axis, value); }
    void plugIn();
    void unplug();
    // SDL's queue, as the window pumps it before a frame.
    void pump();
    // `seconds` of the test world's frames, each after a pump.
    void run(TestWorld& t, double seconds);
    eng::SdlGamepadInput& source() { return *source_; }

private:
    eng::SdlGamepadInput* source_ = nullptr;
    eng::VirtualGamepad pad_;
};

}  // namespace testing_support
