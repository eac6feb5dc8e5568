/*
 * Declares the arrival check of the enemy's navigation, which keeps only its polling state here
 * and leaves the state of travel in the hub.
 */
#pragma once
#include "engine/core/describe.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

// Notices that the agent has arrived and tells the hub.
class EnemyNac_DestinationReached : public eng::Component {
public:
    eng::Ref<Enemy_Master> EnemyMaster;
    eng::Ref<eng::NavMeshAgent> MyNavMeshAgent;
    // Seconds between checks, redrawn from 0.3 to 0.4 on each enable, so a value set beforehand is
    // overwritten.
    float CheckRate = 0;
    // Game time the clock must pass before the next check; pollDue moves it on.
    float NextCheck = 0;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void CheckIfDestinationReached();
    // Subscribed to the enemy's death, so that a dead enemy no longer reports arrivals.
    void DisableThis() { setEnabled(false); }

    static void describe(eng::Describe<EnemyNac_DestinationReached>& d) {
        d.field("EnemyMaster", &EnemyNac_DestinationReached::EnemyMaster)
            .field("MyNavMeshAgent", &EnemyNac_DestinationReached::MyNavMeshAgent)
            .field("CheckRate", &EnemyNac_DestinationReached::CheckRate)
            .field("NextCheck", &EnemyNac_DestinationReached::NextCheck)
            .op("CheckIfDestinationReached", &EnemyNac_DestinationReached::CheckIfDestinationReached)
            .op("DisableThis", &EnemyNac_DestinationReached::DisableThis);
    }
};

}  // namespace rotline
