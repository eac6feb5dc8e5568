#pragma once
// The player's touch layout, stored for each shape of screen under "opt.touchLayout.<width
// over height>" ("opt.touchLayout.1.78"). A screen of a shape with none saved takes the one
// saved for the nearest shape, kept on the screen; with none at all the controls ship as laid out.
#include <string>

#include "engine/core/describe.h"
#include "engine/render/render_target.h"
#include "engine/ui/touch_layout.h"

namespace rotline {

std::string touchLayoutKey(eng::ScreenSize screen);
eng::ui::TouchLayout storedTouchLayout(eng::ScreenSize screen);
void storeTouchLayout(eng::ScreenSize screen, const eng::ui::TouchLayout& layout);
// Back to the shipped layout for this shape of screen.
void forgetTouchLayout(eng::ScreenSize screen);

// On a level's touch controls, beside their TouchControlsLayout: puts them where the player's
// layout says, and again whenever the screen changes shape or the layout is changed.
class PlayerTouchLayout : public eng::Component {
public:
    void onFrame() override;

    static void describe(eng::Describe<PlayerTouchLayout>&) {}

private:
    std::string applied_;  // the key, screen size and stored text last applied
};

}  // namespace rotline
