/*
 * Turns weapon damage into health events on the hub: fractions gather in slivers_ until whole
 * points come out, and those are counted as a hit, multiplied and passed on. When the hub reports
 * death, the component destroys itself.
 */
#include "game/enemies/enemy_take_damage.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/progress/run_stats.h"

namespace rotline {

void Enemy_TakeDamage::onEnable() {
    EnemyMaster = getComponent<Enemy_Master>();
    EnemyMaster->EventEnemyDie.subscribe(this, &Enemy_TakeDamage::RemoveThis);
}

void Enemy_TakeDamage::onDisable() {
    if (EnemyMaster) EnemyMaster->EventEnemyDie.unsubscribe(this, &Enemy_TakeDamage::RemoveThis);
}

void Enemy_TakeDamage::ProcessDamage(int damage) {
    RunStats::enemyHit();
    // The multiplier applies to whole points: with a damagemultiplier of 3, a hit of 10 goes on as
    // 30.
    EnemyMaster->CallEventEnemyDeductHealth(damage * damagemultiplier);
}

void Enemy_TakeDamage::Damage(float damage) {
    // While no whole point is ready the call ends here, so slivers alone do not count as hits.
    if (const int whole = slivers_.take(damage)) ProcessDamage(whole);
}

// Later shots at the body find no receiver, so they raise nothing and play no "hit".
void Enemy_TakeDamage::RemoveThis() {
    eng::World& world = eng::World::current();
    if (ShouldRemoveCollider) {
        if (auto* collider = getComponent<eng::Collider>()) world.destroy(*collider);
        if (auto* body = getComponent<eng::Rigidbody>()) world.destroy(*body);
    }
    world.destroy(*this);
}

}  // namespace rotline
