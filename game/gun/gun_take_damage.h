#pragma once
#include "engine/core/describe.h"
#include "game/gun/gun_master.h"

namespace rotline {

// Hears the gun's hub and hands each enemy hit to that enemy's damage receiver.
class Gun_TakeDamage : public eng::Component {
public:
    eng::Ref<Gun_Master> GunMaster;
    int damage = 10;

    void onEnable() override;
    void onDisable() override;
    void ApplyDamage(eng::Vec3 hitPosition, eng::Ref<eng::Transform> hitTransform);

    static void describe(eng::Describe<Gun_TakeDamage>& d) {
        d.field("GunMaster", &Gun_TakeDamage::GunMaster).field("damage", &Gun_TakeDamage::damage);
    }
};

}  // namespace rotline
