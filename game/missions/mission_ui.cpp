#include "game/missions/mission_ui.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_query.h"
#include "engine/core/time.h"
#include "game/progress/black_screen.h"
#include "game/progress/game_manager.h"
#include "game/progress/preferences.h"

namespace rotline {
namespace {

// The level's pause, out-of-ammunition, game-over and end panels all take the HUD away.
bool pausedBehind() {
    const GameManager* game = GameManager::instance.get();
    return game && game->pnGamePlay && !game->pnGamePlay->activeInHierarchy();
}

}  // namespace

// The saved level is read here, after the level starter has settled it (test mode stores
// its own level first).
void MissionUI::onStart() {
    panelMission->setActive(true);
    const auto covers = eng::enabledInScenes<BlackScreen>(eng::World::current());
    if (!covers.empty()) startCover_ = &covers.front()->object();
    const int level = Preferences::Instance().Level();
    if (level < 1 || static_cast<std::size_t>(level) > missions.size()) {
        eng::logWarn("missions: no briefing for level " + std::to_string(level) + " (" + std::to_string(missions.size()) +
                     " written), so it is left empty");
        txtMission->text.clear();
        return;
    }
    txtMission->text = missions.at(static_cast<std::size_t>(level - 1));
}

// Held again every frame, so a pause or an ad closed under the briefing does not start the level.
// The start's black cover lifts on game time, so the hold waits until it has gone.
void MissionUI::onFrame() {
    if (!panelMission->activeSelf() || eng::Time::timeScale() == 0 || pausedBehind()) return;
    if (startCover_ && startCover_->activeInHierarchy()) return;
    eng::Time::setTimeScale(0);
    holding_ = true;
}

void MissionUI::btnCloseBriefing() {
    panelMission->setActive(false);
    Controls->setActive(true);
    Player->setActive(true);
    Map->setActive(true);
    // A pause panel opened over the briefing keeps the level standing when the briefing goes.
    if (holding_ && !pausedBehind()) eng::Time::setTimeScale(1);
    holding_ = false;
}

void MissionUI::btnOpenBriefing() { panelMission->setActive(true); }

}  // namespace rotline
