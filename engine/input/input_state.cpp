/*
 * Combines the reports of several input sources into one state for the frame, field by field.
 */
#include "engine/input/input_state.h"

#include <cmath>

namespace eng {

void InputState::merge(const InputState& other) {
    buttons.insert(other.buttons.begin(), other.buttons.end());
    keys.insert(other.keys.begin(), other.keys.end());
    buttonsPressed.insert(other.buttonsPressed.begin(), other.buttonsPressed.end());
    keysPressed.insert(other.keysPressed.begin(), other.keysPressed.end());
    for (const auto& [name, value] : other.axes) {
        // try_emplace leaves an axis that is already there untouched, and only then are magnitudes
        // compared: -0.8 beats 0.5, and on a tie the value merged earlier stays.
        auto [it, added] = axes.try_emplace(name, value);
        if (!added && std::fabs(value) > std::fabs(it->second)) it->second = value;
    }
    if (other.pointerPosition) pointerPosition = other.pointerPosition;
    for (int i = 0; i < kPointerButtons; ++i) {
        pointerButtons[i] = pointerButtons[i] || other.pointerButtons[i];
        pointerPressed[i] = pointerPressed[i] || other.pointerPressed[i];
    }
    taps.insert(taps.end(), other.taps.begin(), other.taps.end());
}

}  // namespace eng
