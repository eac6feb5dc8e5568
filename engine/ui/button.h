#pragma once
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/binding.h"

namespace eng::ui {

class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> onClick;

    // Runs every binding in order when the button is interactable, active and enabled;
    // false when it is not.
    bool click();

    static void describe(Describe<Button>& d) {
        d.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
    }
};

}  // namespace eng::ui
