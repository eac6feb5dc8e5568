#pragma once
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/binding.h"
#include "engine/ui/pointer_target.h"

namespace eng::ui {

class Button : public Component, public PointerTarget {
public:
    bool interactable = true;
    std::vector<Binding> onClick;
    // Tints of the button's own image in each look.
    Color normalColor;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // For the keyboard and the pad: whether the focus can land on it (not on play's own
    // buttons, which the arrow keys and the d-pad must not steal from the player); whether it
    // is what Return, Space or A confirm with nothing focused; whether Escape or B click it.
    bool focusable = true;
    bool submit = false;
    bool cancel = false;
    bool pressed = false;  // held by a pointer now; set by the pointer routing

    Color tint() const { return !interactable ? disabledColor : pressed ? pressedColor : normalColor; }

    // A press shows the pressed look; releasing over the button clicks it.
    bool takesPointer() const override { return interactable && isActiveAndEnabled(); }
    void pointerDown(const PointerEvent&) override { pressed = true; }
    void pointerUp(const PointerEvent&, bool over) override;

    // Runs every binding in order when the button is interactable, active and enabled;
    // false when it is not.
    bool click();

    static void describe(Describe<Button>& d) {
        d.field("interactable", &Button::interactable)
            .field("onClick", &Button::onClick)
            .field("normalColor", &Button::normalColor)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor)
            .field("focusable", &Button::focusable)
            .field("submit", &Button::submit)
            .field("cancel", &Button::cancel);
    }
};

}  // namespace eng::ui
