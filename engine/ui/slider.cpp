/*
 * Keeps a slider's value within its limits, tells the bindings when setValue changes it, and
 * copies it to the fill image and the handle late in each frame.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

float Slider::constrain(float v) const {
    v = std::max(minValue, std::min(maxValue, v));
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return constrain(value_); }

void Slider::setValue(float v) {
    float before = value();
    value_ = constrain(v);
    if (value_ == before) return;
    // Runs from a copy, since a binding may alter onValueChanged during the loop.
    const std::vector<Binding> bindings = onValueChanged;
    for (const Binding& b : bindings) b.run(*this, value_);
}

float Slider::normalizedValue() const { return maxValue > minValue ? (value() - minValue) / (maxValue - minValue) : 0; }

void Slider::onLateFrame() {
    float t = normalizedValue();
    if (fillImage) fillImage->setFillAmount(t);
    if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
}

}  // namespace eng::ui
