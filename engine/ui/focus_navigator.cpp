#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_layout.h"

namespace eng::ui {

// What the focus can land on, and where its centre is on the screen.
struct FocusSpot {
    Component* target;
    Vec2 centre;
};

namespace {

using Spot = FocusSpot;

constexpr float kSliderStep = 0.05f;  // of the range, per press

Component* focusableOn(const SceneObject& object) {
    // A button that does nothing yet (a promotion with no picture) is no place for the focus.
    if (auto* b = object.getComponent<Button>(); b && b->focusable && !b->onClick.empty() && b->takesPointer()) return b;
    if (auto* s = object.getComponent<Slider>(); s && s->takesPointer()) return s;
    return nullptr;
}

// Those a tap at their centre would reach, in painting order.
std::vector<Spot> reachable(const World& world) {
    const ScreenSize screen = screenSize();
    const std::vector<UiElement> elements = layoutUi(world, screen.width, screen.height);
    std::vector<Spot> spots;
    for (const UiElement& e : elements) {
        Component* target = focusableOn(*e.object);
        if (!target) continue;
        const Vec2 centre = e.toScreen.apply((e.min + e.max) * 0.5f);
        const UiElement* hit = elementAt(elements, centre);
        if (hit && pointerTargetOf(*hit->object) == target) spots.push_back({target, centre});
    }
    return spots;
}

bool holds(const std::vector<Spot>& spots, const Component* target) {
    return std::any_of(spots.begin(), spots.end(), [&](const Spot& s) { return s.target == target; });
}

template <class Pred>
Component* firstWhere(const std::vector<Spot>& spots, Pred pred) {
    for (const Spot& s : spots)
        if (auto* b = dynamic_cast<Button*>(s.target); b && pred(*b)) return b;
    return nullptr;
}

Component* submitButton(const std::vector<Spot>& spots) {
    return firstWhere(spots, [](const Button& b) { return b.submit; });
}

// Where the focus goes on a new screen: its submit button, else the first in reading order.
Component* defaultFocus(const std::vector<Spot>& spots) {
    if (Component* submit = submitButton(spots)) return submit;
    auto first = std::min_element(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return a.centre.y != b.centre.y ? a.centre.y < b.centre.y : a.centre.x < b.centre.x;
    });
    return first == spots.end() ? nullptr : first->target;
}

}  // namespace

void FocusNavigator::beforeFrame() {
    pending_ = {};
    const Input* input = world_.findService<Input>();
    if (!input) return;
    if (input->pointerDown() || input->device() == InputDevice::Touch) focused_ = {};
    const int dx = input->keyDown(Key::RightArrow) - input->keyDown(Key::LeftArrow);
    const int dy = input->keyDown(Key::DownArrow) - input->keyDown(Key::UpArrow);
    const bool submit = input->keyDown(Key::Return) || input->keyDown(Key::Space) || input->buttonDown("Submit");
    const bool cancel = input->keyDown(Key::Escape) || input->buttonDown("Cancel");
    const bool pad = input->device() == InputDevice::Gamepad;
    if (!dx && !dy && !submit && !cancel && !focused_ && !pad) return;

    const std::vector<Spot> spots = reachable(world_);
    // The focus follows the player from screen to screen, and a pad player always has one;
    // the first arrow only shows where it is.
    const bool hadFocus = focused_ && holds(spots, focused_.get());
    if (!hadFocus && (focused_ || pad || dx || dy)) focused_ = Ref<Component>(defaultFocus(spots));
    if ((dx || dy) && hadFocus) {
        if (dx && dynamic_cast<Slider*>(focused_.get())) pending_ = {focused_, kSliderStep * static_cast<float>(dx)};
        else move(spots, dx, dy);
    }
    if (submit) {
        auto* focusedButton = dynamic_cast<Button*>(focused_.get());
        pending_ = {Ref<Component>(focusedButton ? focusedButton : submitButton(spots))};
    }
    if (cancel) pending_ = {Ref<Component>(firstWhere(spots, [](const Button& b) { return b.cancel; }))};
}

void FocusNavigator::move(const std::vector<FocusSpot>& spots, int dx, int dy) {
    auto from = std::find_if(spots.begin(), spots.end(), [&](const Spot& s) { return s.target == focused_.get(); });
    if (from == spots.end()) return;
    Component* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Spot& s : spots) {
        const Vec2 d = s.centre - from->centre;
        const float along = dx ? d.x * static_cast<float>(dx) : d.y * static_cast<float>(dy);
        const float across = std::fabs(dx ? d.y : d.x);
        // Only what lies that way, not what is far off to the side.
        if (along < 1 || across > 2 * along) continue;
        // Straight ahead counts for more than near but off to the side.
        const float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = s.target;
    }
    if (best) focused_ = Ref<Component>(best);
}

void FocusNavigator::afterLateFrame() {
    const Press press = std::exchange(pending_, {});
    if (!press.target || !holds(reachable(world_), press.target.get())) return;
    if (auto* slider = dynamic_cast<Slider*>(press.target.get())) {
        const float range = slider->maxValue - slider->minValue;
        float step = press.step * range;
        if (slider->wholeNumbers) step = std::copysign(std::max(1.0f, std::round(std::fabs(step))), step);
        slider->setValue(slider->value() + step);
    } else if (auto* button = dynamic_cast<Button*>(press.target.get())) {
        button->click();
    }
}

}  // namespace eng::ui
