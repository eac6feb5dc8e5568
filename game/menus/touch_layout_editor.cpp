/*
 * Lets the player rearrange a copy of the touch controls and stores the result for the current
 * screen. The layout itself lives in `controls`; this class keeps only the chosen name, the drag
 * state and the screen it loaded for. Mirroring, both sliders and the end of a drag take the
 * current layout, alter it if needed and pass it to change(), which applies, stores and redraws.
 * Open prepares the copy and loads the stored layout before any of this.
 */
#include "game/menus/touch_layout_editor.h"

#include <algorithm>
#include <cctype>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/touch_controls.h"
#include "game/menus/player_touch_layout.h"

namespace rotline {

namespace {

// The name on the control's own label, or what the stick, which has none, is.
std::string shownName(const eng::SceneObject& control) {
    const auto labels = control.getComponentsInChildren<eng::ui::Text>(true);
    return labels.empty() ? "MOVE" : labels.front()->text;
}

}  // namespace

void TouchLayoutEditor::Open(eng::SceneObject* returnTo) {
    returnTo_ = eng::Ref<eng::SceneObject>(returnTo);
    // Remembered for resumedUnder: a time scale of 0 here and 1 later means the level was resumed,
    // while 1 at both moments does not.
    openedPaused_ = eng::Time::timeScale() == 0;
    if (returnTo) returnTo->setActive(false);
    object().setActive(true);
    // The copy is a picture of the controls: it shows on any device and plays nothing.
    eng::SceneObject& copy = controls->object();
    if (auto* touchOnly = copy.getComponent<eng::ui::TouchOnly>()) touchOnly->setEnabled(false);
    for (std::size_t i = 0; i < copy.transform().childCount(); ++i) copy.transform().child(i).object().setActive(true);
    for (auto* c : copy.getComponentsInChildren<eng::ui::TouchButton>(true)) c->setEnabled(false);
    for (auto* c : copy.getComponentsInChildren<eng::ui::TouchStick>(true)) c->setEnabled(false);
    for (auto* c : copy.getComponentsInChildren<eng::ui::TouchLookPad>(true)) c->setEnabled(false);
    load();
    // The choice outlives Done, so reopening keeps it; the first movable control is taken only
    // when nothing has been chosen yet.
    if (chosen_.empty() && !controls->movable().empty()) choose(controls->movable().front());
}

void TouchLayoutEditor::Done() {
    dragging_ = false;
    object().setActive(false);
    // After a resume the earlier screen stays hidden, or it would come up over the running level.
    if (returnTo_ && !resumedUnder()) returnTo_->setActive(true);
}

// Escape resumes a paused level from every page of its pause menu, this one too.
bool TouchLayoutEditor::resumedUnder() const { return openedPaused_ && eng::Time::timeScale() > 0; }

void TouchLayoutEditor::load() {
    screen_ = eng::screenSize();
    controls->apply(storedTouchLayout(screen_));
    showChoice();
}

void TouchLayoutEditor::onFrame() {
    if (resumedUnder()) return Done();
    const eng::ScreenSize now = eng::screenSize();
    // A changed screen size has its own stored layout, so that one is loaded, and screen_ moves
    // with it so that later changes are stored under the new size.
    if (now.width != screen_.width || now.height != screen_.height) load();
}

void TouchLayoutEditor::change(const eng::ui::TouchLayout& layout) {
    controls->apply(layout);
    // Stores what the controls hold after applying, not the argument.
    storeTouchLayout(screen_, controls->current());
    showChoice();
}

void TouchLayoutEditor::choose(const std::string& name) {
    chosen_ = name;
    showChoice();
}

void TouchLayoutEditor::Mirror() {
    eng::ui::TouchLayout layout = controls->current();
    // Centres are fractions of the width: 0.2 becomes 0.8 and 0.5 stays. Mirroring twice restores
    // both the places and the flag.
    for (auto& [name, place] : layout.places) place.centre.x = 1 - place.centre.x;
    layout.mirrored = !layout.mirrored;
    change(layout);
}

// Does not go through change(), which would store a layout again right after it was forgotten.
void TouchLayoutEditor::ResetLayout() {
    forgetTouchLayout(screen_);
    controls->apply({});
    showChoice();
}

void TouchLayoutEditor::SetSize(float scale) { setChosen(&eng::ui::TouchControlPlace::scale, scale); }

void TouchLayoutEditor::SetOpacity(float opacity) { setChosen(&eng::ui::TouchControlPlace::opacity, opacity); }

void TouchLayoutEditor::setChosen(float eng::ui::TouchControlPlace::*field, float value) {
    eng::ui::TouchLayout layout = controls->current();
    auto it = layout.places.find(chosen_);
    // An unchanged value stops here, so a slider that showChoice has just set to the stored value
    // can report it back without causing another store and redraw.
    if (it == layout.places.end() || it->second.*field == value) return;
    it->second.*field = value;
    change(layout);
}

void TouchLayoutEditor::pointerDown(const eng::ui::PointerEvent& e) {
    const auto name = controls->controlAt(e.local);
    dragging_ = name.has_value();
    if (!name) return;
    choose(*name);
    // Keeps the control from jumping to the pointer. Pressed at 0.30 with its centre at 0.35, the
    // offset is 0.05, and a drag to 0.50 puts the centre at 0.55.
    grab_ = controls->current().places.at(*name).centre - e.local;
}

void TouchLayoutEditor::pointerDrag(const eng::ui::PointerEvent& e) {
    if (!dragging_) return;
    eng::ui::TouchLayout layout = controls->current();
    layout.places.at(chosen_).centre = e.local + grab_;
    // Applied without storing; pointerUp stores once, when the drag ends.
    controls->apply(layout);
    showChoice();
}

void TouchLayoutEditor::pointerUp(const eng::ui::PointerEvent&, bool) {
    // A press that hit no control never set the flag, so its release stores nothing.
    if (!dragging_) return;
    dragging_ = false;
    change(controls->current());
}

void TouchLayoutEditor::showChoice() {
    const eng::ui::TouchLayout layout = controls->current();
    if (handLabel) handLabel->text = layout.mirrored ? "LEFT-HANDED" : "RIGHT-HANDED";
    auto place = layout.places.find(chosen_);
    const auto rect = controls->rectOf(chosen_);
    if (selection) selection->object().setActive(rect.has_value());
    if (place == layout.places.end() || !rect) return;
    // The sliders show the choice; setting them to what they show changes nothing.
    if (sizeSlider) sizeSlider->setValue(place->second.scale);
    if (opacitySlider) opacitySlider->setValue(place->second.opacity);
    if (chosenLabel) {
        const eng::Transform* control = controls->object().transform().find(chosen_);
        chosenLabel->text = control ? shownName(control->object()) : chosen_;
    }
    if (selection) {
        // The anchors take the control's own rectangle, so with no offset the ring follows its
        // place and size, and sizeDelta makes it 28 larger each way.
        selection->anchorMin = rect->first;
        selection->anchorMax = rect->second;
        selection->anchoredPosition = {};
        selection->sizeDelta = {28, 28};
    }
}

}  // namespace rotline
