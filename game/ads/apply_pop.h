#pragma once
#include "engine/core/describe.h"

namespace rotline {

// On the menu's pop-up picture (an Image and a Button): starts the rotation once the
// feed's pictures are in.
class ApplyPop : public eng::Component {
public:
    bool yes = false;

    void onFrame() override;

    static void describe(eng::Describe<ApplyPop>& d) { d.field("yes", &ApplyPop::yes); }
};

}  // namespace rotline
