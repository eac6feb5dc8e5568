/*
 * Declares the chasing part of the enemy's navigation, which polls from onFrame and shares its
 * progress through the hub's flags.
 */
#pragma once
#include "engine/core/describe.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

// Chases the target that sight has put in the hub's MyTarget.
class Enemy_NavPersue : public eng::Component {
public:
    eng::Ref<Enemy_Master> EnemyMaster;
    eng::Ref<eng::NavMeshAgent> MyNavMeshAgent;
    // Seconds between updates, redrawn from 0.1 to 0.2 on each enable: shorter than the 0.3 to 0.4
    // of wandering and arrival, as the target may move.
    float CheckRate = 0;
    // Game time the clock must pass before the next update.
    float NextCheck = 0;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void TryToChaseTarget();
    void DisableThis() { setEnabled(false); }

    static void describe(eng::Describe<Enemy_NavPersue>& d) {
        d.field("EnemyMaster", &Enemy_NavPersue::EnemyMaster)
            .field("MyNavMeshAgent", &Enemy_NavPersue::MyNavMeshAgent)
            .field("CheckRate", &Enemy_NavPersue::CheckRate)
            .field("NextCheck", &Enemy_NavPersue::NextCheck)
            .op("TryToChaseTarget", &Enemy_NavPersue::TryToChaseTarget)
            .op("DisableThis", &Enemy_NavPersue::DisableThis);
    }
};

}  // namespace rotline
