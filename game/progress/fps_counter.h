#pragma once
#include "engine/core/describe.h"
#include "engine/ui/text.h"

namespace rotline {

// The frame rate in a corner of the screen, while the player has it switched on: frames
// counted over each half second of real time.
class FpsCounter : public eng::Component {
public:
    eng::Ref<eng::ui::Text> label;

    void onFrame() override;

    static void describe(eng::Describe<FpsCounter>& d) { d.field("label", &FpsCounter::label); }

private:
    double counted_ = 0;
    int frames_ = 0;
};

}  // namespace rotline
