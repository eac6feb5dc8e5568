#include "engine/ui/button.h"

namespace eng::ui {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // A binding may change the list (or destroy this button's object later in the frame); run a snapshot.
    const std::vector<Binding> bindings = onClick;
    for (const Binding& b : bindings) b.run(*this, b.arg);
    return true;
}

void Button::pointerUp(const PointerEvent&, bool over) {
    pressed = false;
    if (over) click();
}

}  // namespace eng::ui
