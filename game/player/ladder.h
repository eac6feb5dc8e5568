#pragma once
#include "engine/core/describe.h"

namespace rotline {

// A trigger over a ladder: while the player is inside, it tells the controller the
// line to climb along and the way to face.
class Ladder : public eng::Component {
public:
    eng::Ref<eng::Transform> ladderTop;
    eng::Ref<eng::Transform> ladderBottom;
    eng::Vec3 direction;
    eng::Quat myrotation;

    void onStart() override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    // The point of the bottom-to-top line at the height `y`.
    eng::Vec3 pointAtHeight(float y) const;

    static void describe(eng::Describe<Ladder>& d) {
        d.field("ladderTop", &Ladder::ladderTop)
            .field("ladderBottom", &Ladder::ladderBottom)
            .field("direction", &Ladder::direction)
            .field("myrotation", &Ladder::myrotation);
    }
};

}  // namespace rotline
