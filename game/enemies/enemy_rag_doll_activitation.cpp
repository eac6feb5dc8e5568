#include "game/enemies/enemy_rag_doll_activitation.h"

#include "engine/anim/animator.h"
#include "engine/core/transform.h"

namespace rotline {

// Bones sit below the enemy's root, where its hub is; the enemy itself may sit inside a level.
void Enemy_RagDollActivitation::onEnable() {
    EnemyMaster = object().getComponentInParent<Enemy_Master>();
    myCollider = getComponent<eng::Collider>();
    myRigidBody = getComponent<eng::Rigidbody>();
    EnemyMaster->EventEnemyDie.subscribe(this, &Enemy_RagDollActivitation::ActivateRagdoll);
}

void Enemy_RagDollActivitation::onDisable() {
    if (EnemyMaster) EnemyMaster->EventEnemyDie.unsubscribe(this, &Enemy_RagDollActivitation::ActivateRagdoll);
}

void Enemy_RagDollActivitation::ActivateRagdoll() {
    // The bones fall from this frame's pose, also where nobody watched it.
    if (auto* animator = EnemyMaster->getComponent<eng::Animator>()) animator->poseNow();
    if (myRigidBody) {
        myRigidBody->isKinematic = false;
        myRigidBody->useGravity = true;
    }
    if (myCollider) {
        myCollider->setTrigger(false);
        myCollider->setEnabled(true);
    }
}

}  // namespace rotline
