/*
 * On each poll, hands the agent the present position of the hub's target, so the route keeps up
 * with a target that moves. It reports walking and sets isOnRoute while there is still way to go,
 * and holds off while isNavPaused is set.
 */
#include "game/enemies/enemy_nav_persue.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/enemies/nav_polling.h"

namespace rotline {

void Enemy_NavPersue::onEnable() {
    EnemyMaster = getComponent<Enemy_Master>();
    MyNavMeshAgent = getComponent<eng::NavMeshAgent>();
    CheckRate = eng::Random::current().range(0.1f, 0.2f);
    EnemyMaster->EventEnemyDie.subscribe(this, &Enemy_NavPersue::DisableThis);
}

void Enemy_NavPersue::onDisable() {
    if (EnemyMaster) EnemyMaster->EventEnemyDie.unsubscribe(this, &Enemy_NavPersue::DisableThis);
}

void Enemy_NavPersue::onFrame() {
    if (pollDue(NextCheck, CheckRate)) TryToChaseTarget();
}

void Enemy_NavPersue::TryToChaseTarget() {
    if (!EnemyMaster->MyTarget || !MyNavMeshAgent || EnemyMaster->isNavPaused) return;
    MyNavMeshAgent->setDestination(EnemyMaster->MyTarget->position());
    // The margin keeps an enemy at the edge of its stopping distance from being marked as walking:
    // with a stopping distance of 2, more than 2.1 must remain.
    if (MyNavMeshAgent->remainingDistance() > MyNavMeshAgent->stoppingDistance + 0.1f) {
        EnemyMaster->CallEventEnemyWalking();
        EnemyMaster->isOnRoute = true;
    }
}

}  // namespace rotline
