/*
 * Turns the presses, moves and releases of a pointer into calls on PointerTarget components. A
 * press lays out the interface, finds the element it lands on, climbs from there to a target and
 * records it in held_; drags and the release then go to that target wherever the pointer has
 * moved. Each event works from a layout computed anew, so an element that moves is measured where
 * it is now.
 */
#include "engine/ui/pointer_router.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_taps.h"

namespace eng::ui {

namespace {

bool catchesPointer(const SceneObject& object) {
    for (const Image* image : object.getComponents<Image>())
        if (image->enabled() && image->raycastTarget) return true;
    return false;
}

// The reference cast throws on a component that is no PointerTarget; the ones passed here were
// found by pointerTargetOf.
PointerTarget& asTarget(Component& c) { return dynamic_cast<PointerTarget&>(c); }

// The element of `object` in this frame's layout, if it is laid out.
const UiElement* find(const std::vector<UiElement>& elements, const SceneObject& object) {
    for (const UiElement& e : elements)
        if (e.object == &object) return &e;
    return nullptr;
}

}  // namespace

// Searches from the back, so of two overlapping elements the later in the list wins.
const UiElement* elementAt(const std::vector<UiElement>& elements, Vec2 screen) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (catchesPointer(*it->object) && it->contains(screen)) return &*it;
    return nullptr;
}

// A disabled target is passed over and the climb goes on; an enabled one that refuses in
// takesPointer() still ends it, and press() then calls nothing.
Component* pointerTargetOf(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->object().components())
            if (c->enabled() && dynamic_cast<PointerTarget*>(c.get())) return c.get();
    return nullptr;
}

PointerEvent PointerRouter::eventFor(int pointer, Vec2 screen, const Component& target) const {
    PointerEvent e{pointer, screen, {}};
    ScreenSize s = screenSize();
    auto elements = layoutUi(world_, s.width, s.height);
    if (const UiElement* el = find(elements, target.object())) {
        Vec2 p = el->toScreen.inverse().apply(screen);
        Vec2 size = el->max - el->min;
        // 30 units into an element 120 wide gives 0.25. Nothing is clamped: a drag past the edge
        // gives less than 0 or more than 1.
        e.local = {size.x > 0 ? (p.x - el->min.x) / size.x : 0, size.y > 0 ? (p.y - el->min.y) / size.y : 0};
    }
    return e;
}

bool PointerRouter::press(int pointer, Vec2 screen) {
    held_.erase(pointer);
    ScreenSize s = screenSize();
    auto elements = layoutUi(world_, s.width, s.height);
    const UiElement* hit = elementAt(elements, screen);
    if (!hit) return false;
    Component* target = pointerTargetOf(*hit->object);
    if (!target || !asTarget(*target).takesPointer()) return true;  // blocked, and nothing to press
    // Recorded before pointerDown runs, so captured() already holds inside the handler.
    held_[pointer] = {Ref<Component>(target)};
    asTarget(*target).pointerDown(eventFor(pointer, screen, *target));
    return true;
}

void PointerRouter::drag(int pointer, Vec2 screen) {
    auto it = held_.find(pointer);
    if (it == held_.end() || !it->second.target) return;
    asTarget(*it->second.target).pointerDrag(eventFor(pointer, screen, *it->second.target));
}

void PointerRouter::release(int pointer, Vec2 screen) {
    auto it = held_.find(pointer);
    if (it == held_.end()) return;
    Ref<Component> target = it->second.target;
    // Dropped before pointerUp runs, so the handler finds the pointer free.
    held_.erase(it);
    if (!target) return;
    ScreenSize s = screenSize();
    auto elements = layoutUi(world_, s.width, s.height);
    const UiElement* el = find(elements, target->object());
    // Asks about the target's own element alone, not whether another now lies on top of it.
    bool over = el && el->contains(screen) && target->object().activeInHierarchy();
    asTarget(*target).pointerUp(eventFor(pointer, screen, *target), over);
}

void PointerRouter::beforeFrame() {
    const Input* input = world_.findService<Input>();
    if (!input) return;
    Vec2 at = input->pointerPosition();
    if (input->pointerDown()) {
        // Down again with no up seen: the finger lifted between two frames, so the first tap ends first.
        if (held_.count(0)) release(0, at);
        press(0, at);
    } else if (input->pointer()) drag(0, at);
    // Tested after the press, so a tap that goes down and up within one frame gets both calls.
    if (input->pointerUp()) release(0, at);
    // Taps by name (from input scripts) are part of the story a headless run prints.
    for (const std::string& target : input->taps())
        if (tapButton(world_, target)) logInfo("input: tap " + target);
}

}  // namespace eng::ui
