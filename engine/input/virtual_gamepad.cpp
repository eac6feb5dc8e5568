/*
 * Attaches a virtual joystick to SDL, opens it and writes raw button and axis values to it. plugIn
 * needs the game-controller subsystem running and does nothing when already plugged in; until it
 * succeeds, and after unplug, the setters are ignored.
 */
#include "engine/input/virtual_gamepad.h"

#include <algorithm>

namespace eng {

bool VirtualGamepad::plugIn(std::string& problem) {
    if (joystick_) return true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        problem = "no gamepad support is running (it comes with the window)";
        return false;
    }
    const int index =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick_ = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (!joystick_) {
        problem = SDL_GetError();
        return false;
    }
    // The raw triggers rest half way along their range until set.
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    return true;
}

void VirtualGamepad::unplug() {
    if (!joystick_) return;
    // Read before the close, which ends the handle's use. Detaching takes a device index, not an
    // id, so the loop looks up the index that has this id now.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void VirtualGamepad::setButton(SDL_GameControllerButton button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualGamepad::setAxis(SDL_GameControllerAxis axis, float value) {
    if (!joystick_) return;
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // A trigger's raw axis spans the whole range from rest to a full pull.
    const float raw = trigger ? value * 65535 - 32768 : value * 32767;
    // Trigger 0 gives -32768 and 1 gives 32767; stick -1 gives -32767. The clamp keeps values
    // beyond the documented range within what Sint16 can hold.
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::clamp(raw, -32768.0f, 32767.0f)));
}

}  // namespace eng
