#include "game/progress/level_complete.h"

#include "game/enemies/enemy_health.h"
#include "game/progress/game_manager.h"

namespace rotline {

void LevelComplete::onStart() { Enemy_Health::KillsCounter = 0; }

// More than `kills`: with kills 9 the tenth kill completes the level.
void LevelComplete::onFrame() {
    if (Enemy_Health::KillsCounter > kills && complete) {
        GameManager::instance->LevelComplete();
        complete = false;
    }
}

}  // namespace rotline
