/*
 * Picks the level to play from the saved preferences, corrects it if it is out of range, records
 * it as last played and activates its object. The player is moved to the spawn before the level is
 * switched on.
 */
#include "game/progress/level_manager.h"

#include "engine/core/log.h"
#include "game/progress/preferences.h"

namespace rotline {

eng::Ref<LevelManager> LevelManager::instance;

void LevelManager::onCreate() { instance = eng::Ref<LevelManager>(this); }

void LevelManager::onStart() {
    Preferences& prefs = Preferences::Instance();
    // Overwrites the saved level before it is read, so a test number passes the same range check.
    if (testLevel) prefs.Level(testLevelNum);
    curLevel = prefs.Level();
    // The stored record may hold anything; a level that does not exist starts level 1.
    if (curLevel < 1 || curLevel > levelCount()) {
        eng::logWarn("level: [" + std::to_string(curLevel) + "] no such level of " + std::to_string(levelCount()) +
                     ", playing level 1");
        curLevel = 1;
        prefs.Level(curLevel);
    }
    prefs.LastPlayed(curLevel);
    // Levels count from 1 and the lists from 0: level 3 uses index 2 in both Levels and
    // playerSpawns.
    auto index = static_cast<std::size_t>(curLevel - 1);
    if (Player && respawnPlayer) {
        const eng::Transform& spawn = playerSpawns.at(index)->transform();
        Player->transform().setPosition(spawn.position());
        Player->transform().setRotation(spawn.rotation());
    }
    Levels.at(index)->setActive(true);
}

}  // namespace rotline
