/*
 * Turns the impact of a rigid body into damage raised on the enemy's hub. The thresholds and the
 * factor are registered fields, and the last striking body and its damage are kept as state.
 */
#pragma once
#include "engine/core/describe.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

// On a trigger below the enemy: a heavy, fast body flying into it hurts the enemy.
class Enemy_CollisionField : public eng::Component {
public:
    eng::Ref<Enemy_Master> EnemyMaster;
    eng::Ref<eng::Rigidbody> RigidBodyStrikingMe;
    int DamageToApply = 0;
    float massRequirement = 50;
    // The speed must be above this, while a mass equal to massRequirement is enough.
    float speedRequirement = 5;
    // Damage is factor times mass times speed, cut to an int: a mass of 60 at speed 10 gives 60.
    float damageFactor = 0.1f;

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(eng::Collider& other) override;
    // Switches off the whole child object, not just this component.
    void DisableThis() { object().setActive(false); }

    static void describe(eng::Describe<Enemy_CollisionField>& d) {
        d.field("EnemyMaster", &Enemy_CollisionField::EnemyMaster)
            .field("RigidBodyStrikingMe", &Enemy_CollisionField::RigidBodyStrikingMe)
            .field("DamageToApply", &Enemy_CollisionField::DamageToApply)
            .field("massRequirement", &Enemy_CollisionField::massRequirement)
            .field("speedRequirement", &Enemy_CollisionField::speedRequirement)
            .field("damageFactor", &Enemy_CollisionField::damageFactor)
            .op("DisableThis", &Enemy_CollisionField::DisableThis);
    }
};

}  // namespace rotline
