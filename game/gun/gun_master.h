#pragma once
#include "engine/core/describe.h"
#include "engine/core/event.h"

namespace rotline {

// The simpler gun's hub: a shot that hits an enemy is announced here, and whatever
// hurts or marks the enemy listens.
class Gun_Master : public eng::Component {
public:
    using GunHitEventHandler = eng::Event<eng::Vec3, eng::Ref<eng::Transform>>;

    GunHitEventHandler EventShotEnemy;
    GunHitEventHandler EventDefaultShot;

    void CallEventShotEnemy(eng::Vec3 hitPosition, eng::Ref<eng::Transform> hitTransform) {
        EventShotEnemy.raise(hitPosition, hitTransform);
    }
    void CallEventDfaultShot(eng::Vec3 hitPosition, eng::Ref<eng::Transform> hitTransform) {
        EventDefaultShot.raise(hitPosition, hitTransform);
    }

    static void describe(eng::Describe<Gun_Master>&) {}
};

}  // namespace rotline
