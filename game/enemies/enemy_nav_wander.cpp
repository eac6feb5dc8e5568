/*
 * Gives an idle enemy somewhere to walk: a poll draws a random point around it, moves that point
 * onto the navmesh and sends the agent there. Setting isOnRoute then blocks further draws until
 * the arrival component clears it.
 */
#include "game/enemies/enemy_nav_wander.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/enemies/inside_unit_sphere.h"
#include "game/enemies/nav_polling.h"

namespace rotline {

void Enemy_NavWander::onEnable() {
    EnemyMaster = getComponent<Enemy_Master>();
    MyNavMeshAgent = getComponent<eng::NavMeshAgent>();
    CheckRate = eng::Random::current().range(0.3f, 0.4f);
    MyTransform = &transform();
    EnemyMaster->EventEnemyDie.subscribe(this, &Enemy_NavWander::DisableThis);
}

void Enemy_NavWander::onDisable() {
    if (EnemyMaster) EnemyMaster->EventEnemyDie.unsubscribe(this, &Enemy_NavWander::DisableThis);
}

void Enemy_NavWander::onFrame() {
    if (pollDue(NextCheck, CheckRate)) CheckIfIshouldWander();
}

void Enemy_NavWander::CheckIfIshouldWander() {
    if (EnemyMaster->MyTarget || EnemyMaster->isOnRoute || EnemyMaster->isNavPaused || !MyNavMeshAgent) return;
    // A failed draw changes neither the route nor the flags, so the next poll simply draws again.
    if (!RandomWanderTarget(MyTransform->position(), WanderRange, WanderTarget)) return;
    MyNavMeshAgent->setDestination(WanderTarget);
    EnemyMaster->isOnRoute = true;
    EnemyMaster->CallEventEnemyWalking();
}

bool Enemy_NavWander::RandomWanderTarget(eng::Vec3 centre, float, eng::Vec3& result) {
    // The offset goes in any direction, height included: with a WanderRange of 20 the point may
    // lie well above or below the enemy.
    eng::Vec3 point = centre + insideUnitSphere() * WanderRange;
    // Accepts only navmesh within 1 unit of the drawn point, so many draws can fail over flat
    // ground.
    if (eng::NavMesh::samplePosition(point, NavHit, 1.0f)) {
        result = NavHit.position;
        return true;
    }
    result = centre;
    return false;
}

}  // namespace rotline
