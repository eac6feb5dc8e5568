#pragma once
// A gamepad made by SDL's virtual joystick driver, read by a real gamepad source of the
// test's input layer: what SDL reports goes the way the window's pump sends it.
#include <SDL.h>

#include "engine/core/world.h"
#include "engine/input/sdl_gamepad_input.h"

namespace testing_support {

class VirtualPad {
public:
    // Adds a gamepad source to the world's input and plugs a pad in.
    explicit VirtualPad(eng::World& world);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void press(SDL_GameControllerButton button) { setButton(button, true); }
    void release(SDL_GameControllerButton button) { setButton(button, false); }
    // Sticks -1..1, triggers 0..1.
    void tilt(SDL_GameControllerAxis axis, float value);
    void plugIn();
    void unplug();
    bool pluggedIn() const { return joystick_ != nullptr; }
    // SDL's queue, as the window pumps it before a frame.
    void pump();
    eng::SdlGamepadInput& source() { return *source_; }

private:
    void setButton(SDL_GameControllerButton button, bool down);

    eng::SdlGamepadInput* source_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace testing_support
