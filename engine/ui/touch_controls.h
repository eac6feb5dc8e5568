#pragma once
// The on-screen controls of a phone: a movement stick, a look pad and buttons. They are
// user-interface elements the pointer routing presses; the touch source reads them into
// the input layer under the game's axis and button names, so a touch player and a mouse
// player drive the same code.
#include <string>
#include <utility>

#include "engine/core/describe.h"
#include "engine/core/enabled_list.h"
#include "engine/core/world.h"
#include "engine/input/input_source.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

// Deflection from the element's centre as a fraction of its half size, within the unit circle.
class TouchStick : public Component, public PointerTarget {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<RectTransform> knob;  // follows the finger inside the stick

    Vec2 value() const { return value_; }
    bool takesPointer() const override { return isActiveAndEnabled(); }
    void pointerDown(const PointerEvent& e) override { pointerDrag(e); }
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent&, bool) override { set({}); }
    void onEnable() override { EnabledList<TouchStick>::add(*this); }
    void onDisable() override {
        set({});
        EnabledList<TouchStick>::remove(*this);
    }

    static void describe(Describe<TouchStick>& d) {
        d.field("horizontalAxis", &TouchStick::horizontalAxis)
            .field("verticalAxis", &TouchStick::verticalAxis)
            .field("knob", &TouchStick::knob);
    }

private:
    void set(Vec2 v);
    Vec2 value_;
};

// Dragging turns into look axes: pixels moved since the last frame times the sensitivity, up positive.
class TouchLookPad : public Component, public PointerTarget {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.1f;

    // What was dragged since the last call.
    Vec2 takeDelta();
    bool takesPointer() const override { return isActiveAndEnabled(); }
    void pointerDown(const PointerEvent& e) override { last_ = e.screen; }
    void pointerDrag(const PointerEvent& e) override;
    void onEnable() override { EnabledList<TouchLookPad>::add(*this); }
    void onDisable() override { EnabledList<TouchLookPad>::remove(*this); }

    static void describe(Describe<TouchLookPad>& d) {
        d.field("horizontalAxis", &TouchLookPad::horizontalAxis)
            .field("verticalAxis", &TouchLookPad::verticalAxis)
            .field("sensitivity", &TouchLookPad::sensitivity);
    }

private:
    Vec2 last_, pending_;
};

// Holds a named input button ("Fire1", "Jump") while pressed.
class TouchButton : public Component, public PointerTarget {
public:
    std::string button = "Fire1";
    std::string key;  // a key held with it ("R"), for code that reads keys; none when empty
    bool held = false;

    bool takesPointer() const override { return isActiveAndEnabled(); }
    void pointerDown(const PointerEvent&) override { held = pressed_ = true; }
    void pointerUp(const PointerEvent&, bool) override { held = false; }
    void onEnable() override { EnabledList<TouchButton>::add(*this); }
    void onDisable() override {
        held = false;
        EnabledList<TouchButton>::remove(*this);
    }
    // Whether it was pressed since the last call: two taps in two frames are two presses.
    bool takePress() { return std::exchange(pressed_, false); }

    static void describe(Describe<TouchButton>& d) { d.field("button", &TouchButton::button).field("key", &TouchButton::key); }

private:
    bool pressed_ = false;
};

// Whether the player is using touch: on with --touch or the first finger.
class TouchMode : public Service {
public:
    explicit TouchMode(World& world) : world_(world) {}
    bool inUse = false;

    // A finger went down: touch is in use, and the device in use.
    void touched();
    // Whether the controls show: touch is in use and no gamepad has taken over since the last touch.
    bool showControls() const;

private:
    World& world_;
};

// Shows its children only while the touch controls show, so a desktop or pad player sees none.
class TouchOnly : public Component {
public:
    void onFrame() override;
};

// Reads every active touch control into the input layer.
class TouchSource : public InputSource {
public:
    explicit TouchSource(World& world) : world_(world) {}
    void sample(InputState& state, double realTime) override;

private:
    World& world_;
};

}  // namespace eng::ui
