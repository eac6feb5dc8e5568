#pragma once
// Menus without a pointer: the arrow keys or the d-pad move a highlighted focus between
// the buttons and sliders a tap could reach now (nothing covers them); Return, Space or
// the pad's A ("Submit") clicks the focused button, or with none focused the screen's
// `submit` button; Escape or the pad's B ("Cancel") clicks the screen's `cancel` button;
// left and right step a focused slider. A mouse press or a touch puts the focus away.
//
// A press picks its target on the screen the player saw when pressing, and acts after the
// frame's game code, only if that target is still there: a key the game answers itself
// (Escape closing a pause menu) is not answered twice.
#include <vector>

#include "engine/core/world.h"

namespace eng::ui {

struct FocusSpot;

class FocusNavigator : public Service {
public:
    explicit FocusNavigator(World& world) : world_(world) {}

    // The focused button or slider, shown highlighted; null while the pointer is in use.
    Component* focused() const { return focused_.get(); }

    void beforeFrame() override;
    void afterLateFrame() override;

private:
    struct Press {
        Ref<Component> target;
        float step = 0;  // a slider's, in fractions of its range; 0 clicks a button
    };
    void move(const std::vector<FocusSpot>& spots, int dx, int dy);

    World& world_;
    Ref<Component> focused_;
    Press pending_;
};

}  // namespace eng::ui
