#pragma once
#include "engine/core/describe.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

// On a bone: when the enemy dies the bone stops following the animation and falls.
class Enemy_RagDollActivitation : public eng::Component {
public:
    eng::Ref<Enemy_Master> EnemyMaster;
    eng::Ref<eng::Collider> myCollider;
    eng::Ref<eng::Rigidbody> myRigidBody;

    void onEnable() override;
    void onDisable() override;
    void ActivateRagdoll();

    static void describe(eng::Describe<Enemy_RagDollActivitation>& d) {
        d.field("EnemyMaster", &Enemy_RagDollActivitation::EnemyMaster)
            .field("myCollider", &Enemy_RagDollActivitation::myCollider)
            .field("myRigidBody", &Enemy_RagDollActivitation::myRigidBody)
            .op("ActivateRagdoll", &Enemy_RagDollActivitation::ActivateRagdoll);
    }
};

}  // namespace rotline
