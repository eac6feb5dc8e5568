#include "game/enemies/register_enemies.h"

#include "engine/core/registry.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_master.h"
#include "game/enemies/enemy_nac_destination_reached.h"
#include "game/enemies/enemy_nav_pause.h"
#include "game/enemies/enemy_nav_persue.h"
#include "game/enemies/enemy_nav_wander.h"

namespace rotline {

void registerEnemiesComponents(eng::Registry& registry) {
    registry.add<Enemy_Master>("Enemy_Master");
    registry.add<Enemy_NavPersue>("Enemy_NavPersue");
    registry.add<Enemy_NavWander>("Enemy_NavWander");
    registry.add<Enemy_NavPause>("Enemy_NavPause");
    registry.add<EnemyNac_DestinationReached>("EnemyNac_DestinationReached");
    registry.add<EnemyAI>("EnemyAI");
}

}  // namespace rotline
