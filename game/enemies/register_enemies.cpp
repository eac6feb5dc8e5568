#include "game/enemies/register_enemies.h"

#include "engine/core/registry.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

void registerEnemiesComponents(eng::Registry& registry) { registry.add<Enemy_Master>("Enemy_Master"); }

}  // namespace rotline
