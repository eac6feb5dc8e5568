#pragma once
// A gamepad made by SDL's virtual joystick driver. Input scripts and tests plug one in
// and work its buttons and sticks; the game reads it as any pad, through SDL's events.
#include <SDL.h>

#include <string>

namespace eng {

class VirtualGamepad {
public:
    VirtualGamepad() = default;
    ~VirtualGamepad() { unplug(); }
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    // False, with the reason, when SDL's game-controller support is not running.
    bool plugIn(std::string& problem);
    void unplug();
    void setButton(SDL_GameControllerButton button, bool down);
    // Sticks -1..1, triggers 0..1.
    void setAxis(SDL_GameControllerAxis axis, float value);

private:
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace eng
