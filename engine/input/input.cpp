#include "engine/input/input.h"

#include <cmath>

#include "engine/core/guard.h"

namespace eng {

namespace {

constexpr float kAxisRate = 3;  // per second, rising and falling alike

template <class Set, class Item>
bool holds(const Set& set, const Item& item) {
    return set.find(item) != set.end();
}

}  // namespace

Input::Input(World& world) : world_(world) {}

Input& Input::current() { return World::current().service<Input>(); }

float Input::axis(std::string_view name) const {
    auto it = smoothed_.find(name);
    return it == smoothed_.end() ? 0.0f : it->second;
}

float Input::axisRaw(std::string_view name) const {
    auto it = now_.axes.find(name);
    return it == now_.axes.end() ? 0.0f : it->second;
}

bool Input::button(std::string_view name) const { return holds(now_.buttons, name); }
// Held before and now, yet pressed again in between: a second tap.
bool Input::buttonDown(std::string_view name) const {
    return holds(now_.buttons, name) && (!holds(before_.buttons, name) || holds(now_.buttonsPressed, name));
}
bool Input::buttonUp(std::string_view name) const { return !holds(now_.buttons, name) && holds(before_.buttons, name); }

bool Input::key(Key key) const { return holds(now_.keys, key); }
bool Input::keyDown(Key key) const {
    return holds(now_.keys, key) && (!holds(before_.keys, key) || holds(now_.keysPressed, key));
}
bool Input::keyUp(Key key) const { return !holds(now_.keys, key) && holds(before_.keys, key); }

std::optional<Key> Input::anyKeyDown() const {
    for (Key key : now_.keys)
        if (!holds(before_.keys, key)) return key;
    return std::nullopt;
}

bool Input::pointerHeld(const InputState& state, int button) {
    return button >= 0 && button < InputState::kPointerButtons && state.pointerButtons[button];
}

bool Input::pointer(int button) const { return pointerHeld(now_, button); }
bool Input::pointerDown(int button) const {
    return pointerHeld(now_, button) && (!pointerHeld(before_, button) || now_.pointerPressed[button]);
}
bool Input::pointerUp(int button) const { return !pointerHeld(now_, button) && pointerHeld(before_, button); }

void Input::loseDevice() {
    ++devicesLost_;
    device_ = InputDevice::KeyboardMouse;
}

void Input::addSource(std::unique_ptr<InputSource> source) { sources_.push_back(std::move(source)); }

void Input::sceneLoaded(Scene&) {
    cursorVisible_ = true;
    cursorLocked_ = false;
}

void Input::beforeFrame() {
    before_ = std::move(now_);
    now_ = InputState{};
    const double realTime = world_.clock().realTime();
    for (auto& source : sources_) {
        InputState sampled;
        // Bots are game code; one that throws reads as holding nothing this frame.
        if (guard(nullptr, "input source", [&] { source->sample(sampled, realTime); })) now_.merge(sampled);
    }
    // A press reads as held for the frame it is reported in, so a tap shorter than a
    // frame goes down now and up the next frame, like the shortest press a frame can see.
    now_.buttons.insert(now_.buttonsPressed.begin(), now_.buttonsPressed.end());
    now_.keys.insert(now_.keysPressed.begin(), now_.keysPressed.end());
    for (int i = 0; i < InputState::kPointerButtons; ++i)
        now_.pointerButtons[i] = now_.pointerButtons[i] || now_.pointerPressed[i];
    if (now_.pointerPosition) pointerPosition_ = *now_.pointerPosition;
    smoothAxes(world_.clock().unscaledDeltaTime());
}

void Input::smoothAxes(float dt) {
    for (const auto& [name, raw] : now_.axes) smoothed_.try_emplace(name, 0.0f);
    for (auto it = smoothed_.begin(); it != smoothed_.end();) {
        float raw = axisRaw(it->first);
        float& value = it->second;
        if (raw != 0 && value != 0 && (raw > 0) != (value > 0)) value = 0;
        value = moveTowards(value, raw, kAxisRate * dt);
        if (value == 0 && raw == 0) it = smoothed_.erase(it);
        else ++it;
    }
}

}  // namespace eng
