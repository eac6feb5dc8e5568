#pragma once
#include "engine/core/describe.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

// Stops the agent for PauseTime seconds whenever the enemy takes damage.
class Enemy_NavPause : public eng::Component {
public:
    eng::Ref<Enemy_Master> EnemyMaster;
    eng::Ref<eng::NavMeshAgent> navmeshagent;
    float PauseTime = 1;

    void onEnable() override;
    void onDisable() override;
    void PauseNavMeshAgent(int dummy);
    // Stops the pending restarts only: an enemy that dies paused stays paused.
    void DisableThis() { stopAllSequences(); }

    static void describe(eng::Describe<Enemy_NavPause>& d) {
        d.field("EnemyMaster", &Enemy_NavPause::EnemyMaster)
            .field("navmeshagent", &Enemy_NavPause::navmeshagent)
            .field("PauseTime", &Enemy_NavPause::PauseTime)
            .op("PauseNavMeshAgent", &Enemy_NavPause::PauseNavMeshAgent)
            .op("DisableThis", &Enemy_NavPause::DisableThis);
    }

private:
    eng::Sequence RestartNavMeshAgent();
};

}  // namespace rotline
