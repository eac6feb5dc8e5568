#pragma once
// The touch layout editor, reached from the settings page: the player drags each control of
// the editor's own copy of the touch controls to a new place, sets the chosen one's size and
// opacity on two sliders, mirrors the set for a left hand, or puts it back as shipped. Each
// change is stored at once for this shape of screen; a level's controls follow it.
#include "engine/core/describe.h"
#include "engine/render/render_target.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_layout.h"

namespace rotline {

class TouchLayoutEditor : public eng::Component, public eng::ui::PointerTarget {
public:
    eng::Ref<eng::ui::TouchControlsLayout> controls;  // the editor's own copy, which plays nothing
    eng::Ref<eng::ui::Slider> sizeSlider;
    eng::Ref<eng::ui::Slider> opacitySlider;
    eng::Ref<eng::ui::Text> chosenLabel;
    eng::Ref<eng::ui::Text> handLabel;
    eng::Ref<eng::ui::RectTransform> selection;  // a ring round the chosen control

    // Opens over `returnTo` (the settings page), which shows again on Done.
    void Open(eng::SceneObject* returnTo);
    void Done();
    void Mirror();
    void ResetLayout();
    void SetSize(float scale);
    void SetOpacity(float opacity);
    const std::string& chosen() const { return chosen_; }

    void onFrame() override;

    // Presses on the copy's controls reach the editor, which lies under them.
    bool takesPointer() const override { return isActiveAndEnabled(); }
    void pointerDown(const eng::ui::PointerEvent& e) override;
    void pointerDrag(const eng::ui::PointerEvent& e) override;
    void pointerUp(const eng::ui::PointerEvent& e, bool over) override;

    static void describe(eng::Describe<TouchLayoutEditor>& d) {
        d.field("controls", &TouchLayoutEditor::controls)
            .field("sizeSlider", &TouchLayoutEditor::sizeSlider)
            .field("opacitySlider", &TouchLayoutEditor::opacitySlider)
            .field("chosenLabel", &TouchLayoutEditor::chosenLabel)
            .field("handLabel", &TouchLayoutEditor::handLabel)
            .field("selection", &TouchLayoutEditor::selection)
            .op("Open", &TouchLayoutEditor::Open)
            .op("Done", &TouchLayoutEditor::Done)
            .op("Mirror", &TouchLayoutEditor::Mirror)
            .op("ResetLayout", &TouchLayoutEditor::ResetLayout)
            .op("SetSize", &TouchLayoutEditor::SetSize)
            .op("SetOpacity", &TouchLayoutEditor::SetOpacity);
    }

private:
    void load();
    void change(const eng::ui::TouchLayout& layout);
    void choose(const std::string& name);
    void setChosen(float eng::ui::TouchControlPlace::*field, float value);
    void showChoice();
    bool resumedUnder() const;

    eng::Ref<eng::SceneObject> returnTo_;
    std::string chosen_;
    eng::Vec2 grab_;  // from the pointer to the chosen control's centre
    bool dragging_ = false;
    bool openedPaused_ = false;
    eng::ScreenSize screen_;
};

}  // namespace rotline
