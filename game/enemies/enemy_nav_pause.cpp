/*
 * Answers damage by dropping the agent's path and holding the hub's isNavPaused true for PauseTime
 * seconds. The chase and wander components read that flag and give the agent no new destination
 * while it is set.
 */
#include "game/enemies/enemy_nav_pause.h"

namespace rotline {

void Enemy_NavPause::onEnable() {
    EnemyMaster = getComponent<Enemy_Master>();
    navmeshagent = getComponent<eng::NavMeshAgent>();
    EnemyMaster->EventEnemyDie.subscribe(this, &Enemy_NavPause::DisableThis);
    EnemyMaster->EventEnemyDeductHealth.subscribe(this, &Enemy_NavPause::PauseNavMeshAgent);
}

void Enemy_NavPause::onDisable() {
    if (!EnemyMaster) return;
    EnemyMaster->EventEnemyDie.unsubscribe(this, &Enemy_NavPause::DisableThis);
    EnemyMaster->EventEnemyDeductHealth.unsubscribe(this, &Enemy_NavPause::PauseNavMeshAgent);
}

void Enemy_NavPause::PauseNavMeshAgent(int) {
    // A missing or inactive agent has no path to drop, so the pause flag is not raised either.
    if (!navmeshagent || !navmeshagent->isActiveAndEnabled()) return;
    navmeshagent->resetPath();
    EnemyMaster->isNavPaused = true;
    startSequence(RestartNavMeshAgent());
}

eng::Sequence Enemy_NavPause::RestartNavMeshAgent() {
    co_await eng::wait(PauseTime);
    EnemyMaster->isNavPaused = false;
}

}  // namespace rotline
