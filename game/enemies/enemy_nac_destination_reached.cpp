/*
 * Polls the agent about three times a second. Once an enemy on a route is nearer to its
 * destination than its stopping distance, it clears the hub's isOnRoute and raises the arrival
 * event. The chase and wander components set that flag, and wandering picks no new point until it
 * is cleared here.
 */
#include "game/enemies/enemy_nac_destination_reached.h"

#include "engine/core/random.h"
#include "game/enemies/nav_polling.h"

namespace rotline {

void EnemyNac_DestinationReached::onEnable() {
    EnemyMaster = getComponent<Enemy_Master>();
    MyNavMeshAgent = getComponent<eng::NavMeshAgent>();
    CheckRate = eng::Random::current().range(0.3f, 0.4f);
    EnemyMaster->EventEnemyDie.subscribe(this, &EnemyNac_DestinationReached::DisableThis);
}

void EnemyNac_DestinationReached::onDisable() {
    if (EnemyMaster) EnemyMaster->EventEnemyDie.unsubscribe(this, &EnemyNac_DestinationReached::DisableThis);
}

void EnemyNac_DestinationReached::onFrame() {
    if (pollDue(NextCheck, CheckRate)) CheckIfDestinationReached();
}

// Without an agent this is an error line each check: the enemy must have one.
void EnemyNac_DestinationReached::CheckIfDestinationReached() {
    if (EnemyMaster->isOnRoute && MyNavMeshAgent->remainingDistance() < MyNavMeshAgent->stoppingDistance) {
        // Cleared before the event goes out, so subscribers already see the enemy as off route and
        // the next poll does not report the same arrival again.
        EnemyMaster->isOnRoute = false;
        EnemyMaster->CallEventEnemyReachedNavTarget();
    }
}

}  // namespace rotline
