/*
 * Reads any number of SDL game controllers into one input state. Device events open and close
 * entries in pads_, and button and axis events update the entry of the pad they name; events for
 * an unknown pad are dropped. A press or a firm enough push also marks that pad as last used and
 * makes the gamepad the device in use. sample maps each pad by itself, merges the results and
 * clears the presses. open must succeed before a pad can be added.
 */
#include "engine/input/sdl_gamepad_input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace eng {

namespace {

struct PadButton {
    SDL_GameControllerButton pad;
    const char* button;
};

// Rows may repeat a pad button to give it several names: A reports both "Jump" and "Submit", for
// play and for menus.
constexpr PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "Jump"},
    {SDL_CONTROLLER_BUTTON_A, "Submit"},
    {SDL_CONTROLLER_BUTTON_B, "Crouch"},
    {SDL_CONTROLLER_BUTTON_B, "Cancel"},
    {SDL_CONTROLLER_BUTTON_X, "Reload"},
    {SDL_CONTROLLER_BUTTON_Y, "Inventory"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "ThrowGrenade"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "ThrowObject"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Melee"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Mlee"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Fire2"},
    {SDL_CONTROLLER_BUTTON_BACK, "Action"},
};

struct PadKey {
    SDL_GameControllerButton pad;
    Key key;
};

constexpr PadKey kPadKeys[] = {
    {SDL_CONTROLLER_BUTTON_START, Key::Escape},          {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::UpArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::DownArrow},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::LeftArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::RightArrow},
};

bool isStick(SDL_GameControllerAxis a) { return a != SDL_CONTROLLER_AXIS_TRIGGERLEFT && a != SDL_CONTROLLER_AXIS_TRIGGERRIGHT; }

// Cuts without rescaling: 0.14 becomes 0, while 0.15 passes through as 0.15.
float stick(float v) { return std::abs(v) < SdlGamepadInput::kStickDeadZone ? 0.0f : v; }

void reportButtons(const std::set<SDL_GameControllerButton>& buttons, InputState::Buttons& outButtons, std::set<Key>& outKeys) {
    for (const PadButton& b : kPadButtons)
        if (buttons.count(b.pad)) outButtons.insert(b.button);
    for (const PadKey& k : kPadKeys)
        if (buttons.count(k.pad)) outKeys.insert(k.key);
}

}  // namespace

// Controllers are closed while their subsystem is still up. SDL counts subsystem starts, so
// quitting only when opened_ is set keeps the one start in open matched by one stop.
SdlGamepadInput::~SdlGamepadInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepadInput::open() {
    // A failed start leaves opened_ false, so a later call tries again; after a success further
    // calls do nothing.
    if (!opened_) opened_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlGamepadInput::plugIn(int deviceIndex) {
    if (!opened_) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // The added event carries a device index, which shifts as devices come and go. The later
    // events carry the instance id, so pads_ is keyed by that.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // A pad reported twice comes back as the same controller with one more reference.
    if (pads_.count(id)) SDL_GameControllerClose(controller);
    else pads_[id].controller = controller;
}

void SdlGamepadInput::unplug(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    // Losing a pad that lies idle changes nothing. Even for the last used one the device is given
    // up only if the player has not moved to another device since.
    if (lastUsed_ == id) {
        lastUsed_.reset();
        if (input_.device() == InputDevice::Gamepad) input_.loseDevice();
    }
}

void SdlGamepadInput::used(SDL_JoystickID id) {
    lastUsed_ = id;
    input_.useDevice(InputDevice::Gamepad);
}

void SdlGamepadInput::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: plugIn(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: unplug(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads_.find(e.cbutton.which);
            if (it == pads_.end()) break;
            auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                it->second.held.insert(button);
                // A release erases from held only, so a press and release between two samples
                // still shows in pressed.
                it->second.pressed.insert(button);
                used(e.cbutton.which);
            } else {
                it->second.held.erase(button);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            if (it == pads_.end()) break;
            auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
            // The raw range is lopsided: -32768 / 32767 falls just below -1, so the low end is
            // clamped.
            const float value = std::max(-1.0f, e.caxis.value / 32767.0f);
            // Stored before the threshold test, so a stick coming back to rest is recorded
            // although it does not count as use.
            it->second.axes[axis] = value;
            // A stick resting a little off centre is no player.
            if (std::abs(value) > (isStick(axis) ? kStickDeadZone : kTriggerHeld)) used(e.caxis.which);
            break;
        }
        default: break;
    }
}

void SdlGamepadInput::report(const Pad& pad, InputState& state) {
    reportButtons(pad.held, state.buttons, state.keys);
    reportButtons(pad.pressed, state.buttonsPressed, state.keysPressed);
    auto axis = [&](SDL_GameControllerAxis a) {
        auto it = pad.axes.find(a);
        return it == pad.axes.end() ? 0.0f : it->second;
    };
    // The trigger must be past half way; exactly 0.5 is not yet held.
    if (axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerHeld) state.buttons.insert("Fire1");
    if (axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerHeld) state.buttons.insert("Aim");
    auto held = [&](SDL_GameControllerButton b) { return pad.held.count(b) ? 1.0f : 0.0f; };
    // Of the d-pad's whole steps and the stick's push the stronger counts.
    auto strongest = [](float a, float b) { return std::abs(a) >= std::abs(b) ? a : b; };
    // With d-pad right (1) and the stick at -0.6 the result is 1. On equal strength the d-pad
    // wins, as it comes first.
    const float horizontal = strongest(held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - held(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                                       stick(axis(SDL_CONTROLLER_AXIS_LEFTX)));
    // SDL's stick y grows downward, so it is negated to make up positive like the d-pad term.
    const float vertical = strongest(held(SDL_CONTROLLER_BUTTON_DPAD_UP) - held(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                                     -stick(axis(SDL_CONTROLLER_AXIS_LEFTY)));
    // Squared, keeping the sign: a small push turns finely, a full one fast.
    auto look = [](float v) { return stick(v) * std::abs(v) * kStickLook; };
    // A half push gives 0.5 * 0.5 * 1.5 = 0.375, a full one 1.5, and 0.1 falls in the dead zone
    // and gives 0.
    const float lookX = look(axis(SDL_CONTROLLER_AXIS_RIGHTX));
    const float lookY = -look(axis(SDL_CONTROLLER_AXIS_RIGHTY));
    for (auto [name, value] :
         {std::pair{"Horizontal", horizontal}, {"Vertical", vertical}, {"Mouse X", lookX}, {"Mouse Y", lookY}})
        if (value != 0) state.axes[name] = value;
}

void SdlGamepadInput::sample(InputState& state, double) {
    for (auto& [id, pad] : pads_) {
        // report assigns axes outright, so writing straight into the shared state would let a
        // later pad replace an earlier one's. A fresh state per pad leaves the combining to merge.
        InputState one;
        report(pad, one);
        state.merge(one);
        pad.pressed.clear();
    }
}

}  // namespace eng
