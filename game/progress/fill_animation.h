#pragma once
#include "engine/core/describe.h"

namespace rotline {

// Fills its image up to `amount` whenever it is shown; empties it when hidden.
class FillAnimation : public eng::Component {
public:
    float amount = 1;

    void onEnable() override;
    void onDisable() override;

    static void describe(eng::Describe<FillAnimation>& d) { d.field("amount", &FillAnimation::amount); }
};

}  // namespace rotline
