#pragma once
// Pointer and touch routing: the topmost element under a pointer that catches pointers
// (an Image with raycastTarget) takes its press; the PointerTarget on it or its
// nearest ancestor (a Button, a Slider, a touch control) gets the press, the drags and
// the release, if it takes pointers now. A catching element without one still blocks
// what lies under it.
#include <map>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/pointer_target.h"

namespace eng::ui {

struct UiElement;

// The element a press at `screen` lands on: the topmost that catches pointers there; null for none.
const UiElement* elementAt(const std::vector<UiElement>& elements, Vec2 screen);
// The enabled PointerTarget that takes a press on `object`: on it or its nearest ancestor, as a component.
Component* pointerTargetOf(const SceneObject& object);

class PointerRouter : public Service {
public:
    explicit PointerRouter(World& world) : world_(world) {}

    // press: whether the user interface took the pointer (it then owns its drags and release).
    bool press(int pointer, Vec2 screen);
    void drag(int pointer, Vec2 screen);
    void release(int pointer, Vec2 screen);
    bool captured(int pointer) const { return held_.count(pointer) > 0; }

    // Routes the input layer's pointer (the mouse, or the first finger of the touch source) each frame,
    // and clicks the buttons its sources tapped by name.
    void beforeFrame() override;

private:
    struct Hold {
        Ref<Component> target;  // the PointerTarget, as a component
    };
    PointerEvent eventFor(int pointer, Vec2 screen, const Component& target) const;

    World& world_;
    std::map<int, Hold> held_;
};

}  // namespace eng::ui
