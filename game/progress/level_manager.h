#pragma once
#include <vector>

#include "engine/core/describe.h"

namespace rotline {

// Starts the level the player picked: every level waits inactive in the gameplay scene
// and this turns on the one numbered by the saved Level, with the player at its spawn.
class LevelManager : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> Levels;
    eng::Ref<eng::SceneObject> Player;
    bool respawnPlayer = false;
    std::vector<eng::Ref<eng::SceneObject>> playerSpawns;
    int curLevel = 0;
    bool testLevel = false;
    int testLevelNum = 1;
    static eng::Ref<LevelManager> instance;
    std::vector<eng::Ref<eng::SceneObject>> AllZombies;
    int ZombieKillReawrd = 0;

    void onCreate() override;
    void onStart() override;

    int levelCount() const { return static_cast<int>(Levels.size()); }

    static void describe(eng::Describe<LevelManager>& d) {
        d.field("Levels", &LevelManager::Levels)
            .field("Player", &LevelManager::Player)
            .field("respawnPlayer", &LevelManager::respawnPlayer)
            .field("playerSpawns", &LevelManager::playerSpawns)
            .field("curLevel", &LevelManager::curLevel)
            .field("testLevel", &LevelManager::testLevel)
            .field("testLevelNum", &LevelManager::testLevelNum)
            .field("AllZombies", &LevelManager::AllZombies)
            .field("ZombieKillReawrd", &LevelManager::ZombieKillReawrd);
    }
};

}  // namespace rotline
