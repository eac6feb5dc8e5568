/*
 * Subscribes to the Gun_Master on its own object while enabled, and passes its damage value to the
 * Enemy_TakeDamage found on the struck object; a hit on anything without one does nothing.
 */
#include "game/gun/gun_take_damage.h"

#include "game/enemies/enemy_take_damage.h"

namespace rotline {

void Gun_TakeDamage::onEnable() {
    GunMaster = getComponent<Gun_Master>();
    GunMaster->EventShotEnemy.subscribe(this, &Gun_TakeDamage::ApplyDamage);
}

void Gun_TakeDamage::onDisable() {
    if (GunMaster) GunMaster->EventShotEnemy.unsubscribe(this, &Gun_TakeDamage::ApplyDamage);
}

void Gun_TakeDamage::ApplyDamage(eng::Vec3, eng::Ref<eng::Transform> hitTransform) {
    if (!hitTransform) return;
    if (auto* receiver = hitTransform->object().getComponent<Enemy_TakeDamage>()) receiver->ProcessDamage(damage);
}

}  // namespace rotline
