#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace testing_support {

VirtualPad::VirtualPad(eng::World& world) {
    eng::Input& input = world.service<eng::Input>();
    auto source = std::make_unique<eng::SdlGamepadInput>(input);
    source_ = source.get();
    input.addSource(std::move(source));
    source_->open();
    plugIn();
}

VirtualPad::~VirtualPad() { unplug(); }

void VirtualPad::plugIn() {
    if (joystick_) return;
    const int index =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    // The virtual triggers rest half way along their range until set.
    tilt(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    tilt(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    pump();
}

void VirtualPad::unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    pump();
}

void VirtualPad::setButton(SDL_GameControllerButton button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::tilt(SDL_GameControllerAxis axis, float value) {
    if (!joystick_) return;
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // A trigger's raw axis spans the whole range from rest to full pull.
    const float raw = trigger ? value * 65535 - 32768 : value * 32767;
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::clamp(raw, -32768.0f, 32767.0f)));
}

void VirtualPad::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) source_->handleEvent(e);
}

}  // namespace testing_support
