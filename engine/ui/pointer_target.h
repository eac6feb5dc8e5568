#pragma once
#include "engine/core/math.h"

namespace eng::ui {

struct UiElement;

struct PointerEvent {
    int pointer = 0;  // 0 the mouse, fingers from 1
    Vec2 screen;      // pixels from the top left
    Vec2 local;       // 0..1 across the element's rectangle, from its lower left
};

// A user-interface component that takes presses: the pointer routing gives it the
// press, the drags and the release of a pointer that went down on it.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual bool takesPointer() const = 0;  // interactable now
    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerDrag(const PointerEvent&) {}
    // `over`: released over the element it went down on.
    virtual void pointerUp(const PointerEvent&, bool /*over*/) {}
};

}  // namespace eng::ui
