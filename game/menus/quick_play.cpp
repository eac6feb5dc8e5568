/*
 * Stores level 1 before asking for the scene, so the choice is already in the preferences when
 * "LoadingScene" loads.
 */
#include "game/menus/quick_play.h"

#include "engine/scene/scene_manager.h"
#include "game/progress/preferences.h"

namespace rotline {

void QuickPlay::btn_play() {
    Preferences::Instance().Level(1);
    eng::Scenes::load("LoadingScene");
}

}  // namespace rotline
