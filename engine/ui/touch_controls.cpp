/*
 * Turns pointer events on the on-screen controls into axes, buttons and keys of the input state.
 * Events only update the control they reach; TouchSource::sample later walks the enabled controls
 * and merges what they hold. Sampling also empties the look pad's drag and a button's pending
 * press, so a second reader in the same frame would find neither.
 */
#include "engine/ui/touch_controls.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/key.h"

namespace eng::ui {

void TouchStick::pointerDrag(const PointerEvent& e) {
    // Local coordinates 0 to 1 become -1 to 1. A corner at (1, 1) has length 1.41 and is scaled
    // back to (0.71, 0.71).
    Vec2 v{e.local.x * 2 - 1, e.local.y * 2 - 1};
    float length = v.length();
    set(length > 1 ? v * (1 / length) : v);
}

void TouchStick::set(Vec2 v) {
    value_ = v;
    if (knob) knob->anchorMin = knob->anchorMax = Vec2{0.5f + v.x / 2, 0.5f + v.y / 2};
}

void TouchLookPad::pointerDrag(const PointerEvent& e) {
    // Summed, as several drags can arrive between two samples.
    pending_ = pending_ + Vec2{e.screen.x - last_.x, last_.y - e.screen.y};
    last_ = e.screen;
}

Vec2 TouchLookPad::takeDelta() {
    Vec2 d = pending_ * sensitivity;
    pending_ = {};
    return d;
}

void TouchMode::touched() {
    inUse = true;
    world_.service<Input>().useDevice(InputDevice::Touch);
}

bool TouchMode::showControls() const {
    const Input* input = world_.findService<Input>();
    return inUse && !(input && input->device() == InputDevice::Gamepad);
}

void TouchOnly::onFrame() {
    auto* mode = object().world()->findService<TouchMode>();
    bool show = mode && mode->showControls();
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        SceneObject& child = transform().child(i).object();
        if (child.activeSelf() != show) child.setActive(show);
    }
}

void TouchSource::sample(InputState& state, double) {
    auto put = [&](const std::string& axis, float v) {
        // The larger magnitude wins: 0.3 followed by -0.8 leaves -0.8, and a resting stick's 0
        // leaves 0.3 alone.
        float& slot = state.axes[axis];
        if (std::fabs(v) > std::fabs(slot)) slot = v;
    };
    for (const TouchStick* s : EnabledList<TouchStick>::in(world_)) {
        put(s->horizontalAxis, s->value().x);
        put(s->verticalAxis, s->value().y);
    }
    for (TouchLookPad* p : EnabledList<TouchLookPad>::in(world_)) {
        Vec2 d = p->takeDelta();
        put(p->horizontalAxis, d.x);
        put(p->verticalAxis, d.y);
    }
    for (TouchButton* b : EnabledList<TouchButton>::in(world_)) {
        const auto key = keyFromName(b->key);
        if (b->held) {
            state.buttons.insert(b->button);
            if (key) state.keys.insert(*key);
        }
        // Read apart from `held`, so a tap that went down and up between two samples still counts.
        if (b->takePress()) {
            state.buttonsPressed.insert(b->button);
            if (key) state.keysPressed.insert(*key);
        }
    }
}

}  // namespace eng::ui
