#pragma once
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/binding.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

// A value between minValue and maxValue; onValueChanged bindings receive each new value.
class Slider : public Component, public PointerTarget {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    std::vector<Binding> onValueChanged;
    // Kept at the value each frame: the fill image filled up to it, the handle at its end.
    Ref<Image> fillImage;
    Ref<RectTransform> handleRect;

    // Clamped (and rounded for whole numbers) on read too: the limits may change after the value was set.
    float value() const;
    void setValue(float value);
    // The value as a fraction of the range, 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(lerp(minValue, maxValue, clamp01(t))); }

    void onLateFrame() override;

    // Pressing or dragging along the slider sets its value from left to right.
    bool takesPointer() const override { return isActiveAndEnabled(); }
    void pointerDown(const PointerEvent& e) override { setNormalizedValue(e.local.x); }
    void pointerDrag(const PointerEvent& e) override { setNormalizedValue(e.local.x); }

    static void describe(Describe<Slider>& d) {
        d.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("value", &Slider::value_)
            .field("onValueChanged", &Slider::onValueChanged)
            .field("fillImage", &Slider::fillImage)
            .field("handleRect", &Slider::handleRect);
    }

private:
    float constrain(float v) const;

    float value_ = 0;
};

}  // namespace eng::ui
