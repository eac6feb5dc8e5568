/*
 * Enters the enemy components in the engine's registry, each type under a string name, and adds a
 * reset for the one piece of enemy state kept outside the components' instances.
 */
#include "game/enemies/register_enemies.h"

#include "engine/core/registry.h"
#include "game/enemies/destroy_me.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_animations.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_collision_field.h"
#include "game/enemies/enemy_detection.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_master.h"
#include "game/enemies/enemy_nac_destination_reached.h"
#include "game/enemies/enemy_nav_pause.h"
#include "game/enemies/enemy_nav_persue.h"
#include "game/enemies/enemy_nav_wander.h"
#include "game/enemies/enemy_rag_doll_activitation.h"
#include "game/enemies/enemy_rotation.h"
#include "game/enemies/enemy_spawn.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/enemies/enemy_waves.h"

namespace rotline {

// A new enemy component needs both its header above and a line here to be registered with the
// others.
void registerEnemiesComponents(eng::Registry& registry) {
    // The strings repeat the class names letter for letter, odd spellings such as Enemy_NavPersue
    // and destroyMe included. Renaming a class leaves its string as it was, so the two can be
    // changed apart.
    registry.add<Enemy_Master>("Enemy_Master");
    registry.add<Enemy_NavPersue>("Enemy_NavPersue");
    registry.add<Enemy_NavWander>("Enemy_NavWander");
    registry.add<Enemy_NavPause>("Enemy_NavPause");
    registry.add<EnemyNac_DestinationReached>("EnemyNac_DestinationReached");
    registry.add<Enemy_Detection>("Enemy_Detection");
    registry.add<Enemy_Attack>("Enemy_Attack");
    registry.add<Enemy_GunAttack>("Enemy_GunAttack");
    registry.add<Enemy_CollisionField>("Enemy_CollisionField");
    registry.add<Enemy_Rotation>("Enemy_Rotation");
    registry.add<Enemy_Spawn>("Enemy_Spawn");
    registry.add<EnemyAI>("EnemyAI");
    registry.add<Enemy_TakeDamage>("Enemy_TakeDamage");
    registry.add<Enemy_Health>("Enemy_Health");
    registry.add<Enemy_RagDollActivitation>("Enemy_RagDollActivitation");
    registry.add<Enemy_Animations>("Enemy_Animations");
    registry.add<destroyMe>("destroyMe");
    registry.add<EnemyWaves>("EnemyWaves");
    // KillsCounter belongs to the class, so it outlives the enemies it counts and needs its own
    // reset. EnemyWaves derives its targets from it: if it were zeroed in the middle of a wave due
    // to clear at 17, that wave would wait for 17 further kills.
    registry.addReset([] { Enemy_Health::KillsCounter = 0; });
}

}  // namespace rotline
