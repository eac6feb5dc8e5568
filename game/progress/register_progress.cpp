/*
 * Ties the progress components to the names that scene files use in their "type" fields, and adds
 * one reset hook for the state these classes keep in statics. Statics outlive a world, so without
 * the hook a new world would start with the references and flags of the one before.
 * registerGameComponents calls this once, which keeps the hook from being added twice.
 */
#include "game/progress/register_progress.h"

#include "engine/core/registry.h"
#include "game/progress/auto_text.h"
#include "game/progress/black_screen.h"
#include "game/progress/dont_destroy_on_load.h"
#include "game/progress/fading.h"
#include "game/progress/fill_animation.h"
#include "game/progress/fps_counter.h"
#include "game/progress/game_manager.h"
#include "game/progress/game_manager_references.h"
#include "game/progress/game_ui_manager.h"
#include "game/progress/key_press_paused.h"
#include "game/progress/level_complete.h"
#include "game/progress/level_manager.h"
#include "game/progress/map_canvas_controller.h"
#include "game/progress/map_marker.h"
#include "game/progress/map_parts.h"
#include "game/progress/preferences.h"
#include "game/progress/run_stats.h"
#include "game/progress/save_notice.h"
#include "game/progress/solo_mo_effect.h"
#include "game/progress/splash_scene.h"

namespace rotline {

void registerProgressComponents(eng::Registry& registry) {
    // The string is what scenes look up, so renaming a class must leave it as it is unless the
    // scenes change too.
    registry.add<SplashScene>("SplashScene");
    registry.add<SoloMoEffect>("SoloMoEffect");
    registry.add<AutoText>("AutoText");
    registry.add<FillAnimation>("FillAnimation");
    registry.add<BlackScreen>("BlackScreen");
    registry.add<DontDestroyOnLoad>("DontDestroyOnLoad");
    registry.add<Fading>("Fading");
    registry.add<KeyPressPaused>("KeyPressPaused");
    registry.add<GameUiManager>("GameUiManager");
    registry.add<FpsCounter>("FpsCounter");
    registry.add<MapCanvasController>("MapCanvasController");
    registry.add<MapMarker>("MapMarker");
    registry.add<InnerMap>("InnerMap");
    registry.add<MarkerGroup>("MarkerGroup");
    registry.add<MapArrow>("MapArrow");
    registry.add<LevelManager>("LevelManager");
    registry.add<GameManager>("GameManager");
    registry.add<LevelComplete>("LevelComplete");
    registry.add<GameManager_References>("GameManager_References");
    registry.add<SaveNotice>("SaveNotice");
    registry.add<RunStats>("RunStats");
    // A component that gains a static tied to a world needs a line here as well.
    registry.addReset([] {
        DontDestroyOnLoad::created = false;
        MapCanvasController::_instance = {};
        // Goes through the friend struct because the record's pointer is private; the next
        // Instance() then loads from the store again.
        PreferencesReset::run();
        LevelManager::instance = {};
        GameManager::instance = {};
        RunStats::instance = {};
        GameManager_References::_PlayerTag.clear();
        GameManager_References::_Detect.clear();
        GameManager_References::_EnemyTag.clear();
        GameManager_References::_Player = {};
    });
}

}  // namespace rotline
