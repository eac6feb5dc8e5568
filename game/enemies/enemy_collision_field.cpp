#include "game/enemies/enemy_collision_field.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace rotline {

// The field sits on a child object; the hub is on the enemy's root, which may sit inside a level.
void Enemy_CollisionField::onEnable() {
    EnemyMaster = object().getComponentInParent<Enemy_Master>();
    EnemyMaster->EventEnemyDie.subscribe(this, &Enemy_CollisionField::DisableThis);
}

void Enemy_CollisionField::onDisable() {
    if (EnemyMaster) EnemyMaster->EventEnemyDie.unsubscribe(this, &Enemy_CollisionField::DisableThis);
}

void Enemy_CollisionField::onTriggerEnter(eng::Collider& other) {
    auto* body = other.object().getComponent<eng::Rigidbody>();
    if (!body) return;
    RigidBodyStrikingMe = body;
    const float speed = body->velocity().length();
    if (body->mass < massRequirement || speed * speed <= speedRequirement * speedRequirement) return;
    DamageToApply = static_cast<int>(damageFactor * body->mass * speed);
    EnemyMaster->CallEventEnemyDeductHealth(DamageToApply);
}

}  // namespace rotline
