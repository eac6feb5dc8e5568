/*
 * Two stores feed each sample: held_ stays until released, while tapped_ is emptied after the
 * merge, so a tap shows in one sample only.
 */
#include "engine/input/manual_input.h"

namespace eng {

void ManualInput::release(std::string_view button) {
    if (auto it = held_.buttons.find(button); it != held_.buttons.end()) held_.buttons.erase(it);
}

// An index outside 0..kPointerButtons - 1 is ignored.
void ManualInput::setPointerButton(int button, bool held) {
    if (button >= 0 && button < InputState::kPointerButtons) held_.pointerButtons[button] = held;
}

void ManualInput::tapPointer(int button) {
    if (button >= 0 && button < InputState::kPointerButtons) tapped_.pointerPressed[button] = true;
}

void ManualInput::sample(InputState& state, double) {
    state.merge(held_);
    state.merge(tapped_);
    tapped_ = {};
}

}  // namespace eng
