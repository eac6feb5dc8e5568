/*
 * Connects five of the hub's events to animator parameters for as long as the component is
 * enabled. onEnable finds the hub and the animator on the same object and subscribes, and
 * onDisable has to take back exactly the same five handlers. Every handler goes through animator()
 * first, so an event that arrives without an enabled animator is dropped and not replayed later.
 */
#include "game/enemies/enemy_animations.h"

namespace rotline {

void Enemy_Animations::onEnable() {
    EnemyMaster = getComponent<Enemy_Master>();
    MyAnimator = getComponent<eng::Animator>();
    EnemyMaster->EventEnemyDie.subscribe(this, &Enemy_Animations::SetAnimationToDie);
    EnemyMaster->EventEnemyWalking.subscribe(this, &Enemy_Animations::SetAnimationToWalk);
    EnemyMaster->EventEnemyReachedNavTarget.subscribe(this, &Enemy_Animations::SetAnimationToIdle);
    EnemyMaster->EventEnemyAttack.subscribe(this, &Enemy_Animations::SetAnimationToAttack);
    EnemyMaster->EventEnemyDeductHealth.subscribe(this, &Enemy_Animations::SetAnimationTohit);
}

void Enemy_Animations::onDisable() {
    if (!EnemyMaster) return;
    EnemyMaster->EventEnemyDie.unsubscribe(this, &Enemy_Animations::SetAnimationToDie);
    EnemyMaster->EventEnemyWalking.unsubscribe(this, &Enemy_Animations::SetAnimationToWalk);
    EnemyMaster->EventEnemyReachedNavTarget.unsubscribe(this, &Enemy_Animations::SetAnimationToIdle);
    EnemyMaster->EventEnemyAttack.unsubscribe(this, &Enemy_Animations::SetAnimationToAttack);
    EnemyMaster->EventEnemyDeductHealth.unsubscribe(this, &Enemy_Animations::SetAnimationTohit);
}

// Asked anew for each event, since the animator can be switched off in between; null means the
// handler does nothing.
eng::Animator* Enemy_Animations::animator() const {
    eng::Animator* a = MyAnimator.get();
    return a && a->enabled() ? a : nullptr;
}

void Enemy_Animations::SetAnimationToWalk() {
    if (auto* a = animator()) {
        // idle is a bool, the other parameters are triggers. Only walking clears it, so an attack
        // or a hit leaves it as it was.
        a->setBool("idle", false);
        a->setTrigger("walk");
    }
}

void Enemy_Animations::SetAnimationToIdle() {
    if (auto* a = animator()) a->setBool("idle", true);
}

void Enemy_Animations::SetAnimationToAttack() {
    if (auto* a = animator()) a->setTrigger("attack");
}

void Enemy_Animations::SetAnimationTohit(int) {
    if (auto* a = animator()) a->setTrigger("hit");
}

void Enemy_Animations::SetAnimationToDie() {
    if (auto* a = animator()) a->setTrigger("die");
}

}  // namespace rotline
