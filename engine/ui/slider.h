#pragma once
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/binding.h"

namespace eng::ui {

// A value between minValue and maxValue; onValueChanged bindings receive each new value.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    std::vector<Binding> onValueChanged;

    // Clamped (and rounded for whole numbers) on read too: the limits may change after the value was set.
    float value() const;
    void setValue(float value);

    static void describe(Describe<Slider>& d) {
        d.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("value", &Slider::value_)
            .field("onValueChanged", &Slider::onValueChanged);
    }

private:
    float constrain(float v) const;

    float value_ = 0;
};

}  // namespace eng::ui
