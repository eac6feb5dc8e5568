/*
 * Declares the idle part of the enemy's navigation. It yields to a target, a route under way or a
 * pause, all of which it reads from the hub.
 */
#pragma once
#include "engine/core/describe.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

// Sends an enemy with no target and nowhere to go to random points nearby.
class Enemy_NavWander : public eng::Component {
public:
    eng::Ref<Enemy_Master> EnemyMaster;
    eng::Ref<eng::NavMeshAgent> MyNavMeshAgent;
    // Seconds between checks, redrawn from 0.3 to 0.4 on each enable.
    float CheckRate = 0;
    float NextCheck = 0;
    // Radius of the sphere around the enemy's present position, not around its starting place, so
    // an enemy can drift far over several walks.
    float WanderRange = 20;
    eng::Ref<eng::Transform> MyTransform;
    // Filled by the navmesh query and read straight after it; it is not among the described
    // fields.
    eng::NavMeshHit NavHit;
    // The last point chosen. After a failed draw it holds the enemy's own position, and the agent
    // is not sent there.
    eng::Vec3 WanderTarget;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void CheckIfIshouldWander();
    // `range` is not read: the sphere is always WanderRange wide.
    bool RandomWanderTarget(eng::Vec3 centre, float range, eng::Vec3& result);
    void DisableThis() { setEnabled(false); }

    static void describe(eng::Describe<Enemy_NavWander>& d) {
        d.field("EnemyMaster", &Enemy_NavWander::EnemyMaster)
            .field("MyNavMeshAgent", &Enemy_NavWander::MyNavMeshAgent)
            .field("CheckRate", &Enemy_NavWander::CheckRate)
            .field("NextCheck", &Enemy_NavWander::NextCheck)
            .field("WanderRange", &Enemy_NavWander::WanderRange)
            .field("MyTransform", &Enemy_NavWander::MyTransform)
            .field("WanderTarget", &Enemy_NavWander::WanderTarget)
            .op("CheckIfIshouldWander", &Enemy_NavWander::CheckIfIshouldWander)
            .op("DisableThis", &Enemy_NavWander::DisableThis);
    }
};

}  // namespace rotline
