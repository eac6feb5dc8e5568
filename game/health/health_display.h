#pragma once
#include "engine/core/describe.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace rotline {

// The health bar tells the truth: the player has three pools that can each end the run
// (the controller's hit points, and the two health components' points, 0 to 100), and
// the bar and its caption show whichever is nearest its end.
class HealthDisplay : public eng::Component {
public:
    eng::Ref<eng::SceneObject> player;
    eng::Ref<eng::ui::Slider> bar;
    eng::Ref<eng::ui::Text> label;

    // After the health components have set the bar this frame.
    void onLateFrame() override;
    int shownHealth() const;

    static void describe(eng::Describe<HealthDisplay>& d) {
        d.field("player", &HealthDisplay::player).field("bar", &HealthDisplay::bar).field("label", &HealthDisplay::label);
    }
};

}  // namespace rotline
