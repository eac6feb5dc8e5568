#pragma once
#include "engine/core/describe.h"

namespace rotline {

// On the object holding the shop entries: each time it is shown, every weapon entry
// shows its buy button or, when owned, its equip button and tick.
class CheckAll : public eng::Component {
public:
    void onEnable() override;

    static void describe(eng::Describe<CheckAll>&) {}
};

}  // namespace rotline
