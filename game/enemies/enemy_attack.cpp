#include "game/enemies/enemy_attack.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "game/health/damage_direction.h"
#include "game/health/player_health2.h"
#include "game/health/player_master.h"
#include "game/progress/run_stats.h"

namespace rotline {
namespace {

float now() { return static_cast<float>(eng::Time::time()); }

// Turns to face a point level with the own height, so enemies never lean.
void faceFlat(eng::Transform& self, eng::Vec3 target) { self.lookAt({target.x, self.position().y, target.z}); }

}  // namespace

void EnemyAttacker::onEnable() {
    EnemyMaster = getComponent<Enemy_Master>();
    MyTransform = &transform();
    EnemyMaster->EventEnemyDie.subscribe(this, &EnemyAttacker::DisableThis);
    EnemyMaster->EventEnemySetNavTarget.subscribe(this, &EnemyAttacker::SetAttackTarget);
}

void EnemyAttacker::onDisable() {
    if (!EnemyMaster) return;
    EnemyMaster->EventEnemyDie.unsubscribe(this, &EnemyAttacker::DisableThis);
    EnemyMaster->EventEnemySetNavTarget.unsubscribe(this, &EnemyAttacker::SetAttackTarget);
}

// A target taken out of the world (the player while a cut-scene plays) is out of reach.
bool EnemyAttacker::inRange() const {
    return AttackTarget->object().activeInHierarchy() &&
           distance(MyTransform->position(), AttackTarget->position()) <= AttackRange;
}

// The next check is stamped before the range test, so a target out of range is
// looked at again only after AttackRate.
void EnemyAttacker::TryToAttack() {
    if (!AttackTarget || now() <= NextAttack) return;
    NextAttack = now() + AttackRate;
    if (!inRange()) return;
    faceFlat(*MyTransform, AttackTarget->position());
    aim();
    EnemyMaster->CallEventEnemyAttack();
    shoot();
    EnemyMaster->isOnRoute = false;
}

// The offset along the forward axis is not normalised: the target must stand more
// than half a metre in front of the enemy.
void EnemyAttacker::OnEnemyAttack() {
    if (!AttackTarget || !inRange()) return;
    const eng::Vec3 offset = AttackTarget->position() - MyTransform->position();
    if (dot(offset, MyTransform->forward()) <= 0.5f) return;
    hurt(AttackTarget->object());
}

void Enemy_Attack::hurt(eng::SceneObject& target) {
    if (!target.getComponent<Player_Master2>()) return;
    RunStats::playerHurtBy(attackerName);
    eng::Ref<Player_Health2>(target.getComponent<Player_Health2>())->Damage(AttackDamage);
    showHitOnScreen();
}

// The player sees from which side the blow or the shot came.
void EnemyAttacker::showHitOnScreen() const {
    if (DamageDirection::instance) DamageDirection::instance->ShowHitFrom(MyTransform->position());
}

void Enemy_GunAttack::aim() { swayAfterShot(*MyTransform, 25); }

void Enemy_GunAttack::hurt(eng::SceneObject& target) {
    if (auto* master = target.getComponent<Player_Master>()) {
        RunStats::playerHurtBy(attackerName);
        master->CallEventPlayerHealthDeduction(AttackDamage);
        showHitOnScreen();
    }
}

void Enemy_GunAttack::Fire() {
    if (!EnemyShot::due(NextFire)) return;
    EnemyShot{bullet, hit, Bullet_Emitter, muzzleflash, enemyCooldown, enemyAttackRate}.fire(AttackTarget->position());
}

bool EnemyShot::due(float NextFire) { return now() > NextFire; }

// The shot is for show: neither the bullet nor the ray hurts anyone.
void EnemyShot::fire(eng::Vec3 from) const {
    const eng::Transform& muzzle = Bullet_Emitter->transform();
    eng::SceneObject& copy = eng::instantiate(bullet, muzzle.position(), muzzle.rotation());
    copy.transform().rotate({-90, 0, 0});
    eng::Ref<eng::Rigidbody>(copy.getComponent<eng::Rigidbody>())->addForce(muzzle.forward() * 5000);
    eng::RaycastHit rayHit;
    if (eng::Physics::raycast(from, muzzle.forward(), rayHit, 5000)) {
        eng::SceneObject& impact = eng::instantiate(hit, rayHit.point, eng::Quat::euler(rayHit.normal));
        eng::World::current().destroy(impact, 5);
        muzzleflash->play();
    }
    enemyCooldown = now() + enemyAttackRate;
    muzzleflash->play();
}

void swayAfterShot(eng::Transform& t, float yaw) {
    const eng::Quat q = t.rotation();
    t.rotate({q.x, q.y + yaw, q.z});
}

}  // namespace rotline
