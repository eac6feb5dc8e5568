#include "game/enemies/enemy_rotation.h"

#include "engine/core/transform.h"
#include "game/enemies/enemy_attack.h"
#include "game/progress/game_manager_references.h"

namespace rotline {

void Enemy_Rotation::onStart() {
    if (eng::SceneObject* player = findWithTag("Player")) target = &player->transform();
    EnemyMaster = getComponent<Enemy_Master>();
}

// Without a player in the scene there is nothing to turn to, rather than an error every frame.
void Enemy_Rotation::onFrame() {
    if (!target) return;
    const eng::Vec3 aim = target->position();
    if (distance(aim, myTransform->position()) >= kFireRange) return;
    myTransform->lookAt({aim.x, myTransform->position().y, aim.z});
    EnemyMaster->CallEventEnemyAttack();
    Fire();
}

void Enemy_Rotation::Fire() {
    if (!EnemyShot::due(NextFire)) return;
    if (eng::SceneObject* enemy = findWithTag("Enemy")) swayAfterShot(enemy->transform(), 36);
    EnemyShot{bullet, hit, Bullet_Emitter, muzzleflash, enemyCooldown, enemyAttackRate}.fire(target->position());
}

}  // namespace rotline
