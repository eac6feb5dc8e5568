#include "game/missions/mission_ui.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/progress/preferences.h"

namespace rotline {

// The saved level is read here, after the level starter has settled it (test mode stores
// its own level first).
void MissionUI::onStart() {
    panelMission->setActive(true);
    const int level = Preferences::Instance().Level();
    if (level < 1 || static_cast<std::size_t>(level) > missions.size()) {
        eng::logWarn("missions: no briefing for level " + std::to_string(level) + " (" + std::to_string(missions.size()) +
                     " written), so it is left empty");
        txtMission->text.clear();
        return;
    }
    txtMission->text = missions.at(static_cast<std::size_t>(level - 1));
}

void MissionUI::btnCloseBriefing() {
    panelMission->setActive(false);
    Controls->setActive(true);
    Player->setActive(true);
    Map->setActive(true);
}

void MissionUI::btnOpenBriefing() { panelMission->setActive(true); }

}  // namespace rotline
