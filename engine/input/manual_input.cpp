#include "engine/input/manual_input.h"

namespace eng {

void ManualInput::release(std::string_view button) {
    if (auto it = held_.buttons.find(button); it != held_.buttons.end()) held_.buttons.erase(it);
}

void ManualInput::setPointerButton(int button, bool held) {
    if (button >= 0 && button < InputState::kPointerButtons) held_.pointerButtons[button] = held;
}

void ManualInput::sample(InputState& state, double) {
    state.merge(held_);
    state.keys.insert(tapped_.begin(), tapped_.end());
    tapped_.clear();
}

}  // namespace eng
