#pragma once
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/text.h"

namespace rotline {

// The mission briefing of the running level: shown when the level starts; closing it
// (its button, which Return, Space or the pad's A confirm) brings up the play controls,
// the player and the radar. The level stands still while the briefing is up: nothing
// reaches a player who is reading.
class MissionUI : public eng::Component {
public:
    eng::Ref<eng::ui::Text> txtMission;
    eng::Ref<eng::SceneObject> panelMission;
    eng::Ref<eng::SceneObject> Controls;
    eng::Ref<eng::SceneObject> Player;
    eng::Ref<eng::SceneObject> Map;
    std::vector<std::string> missions;  // one briefing per level, the first level's first

    void btnCloseBriefing();
    void btnOpenBriefing();

    void onStart() override;
    void onFrame() override;

    static void describe(eng::Describe<MissionUI>& d) {
        d.field("txtMission", &MissionUI::txtMission)
            .field("panelMission", &MissionUI::panelMission)
            .field("Controls", &MissionUI::Controls)
            .field("Player", &MissionUI::Player)
            .field("Map", &MissionUI::Map)
            .field("missions", &MissionUI::missions)
            .op("btnCloseBriefing", &MissionUI::btnCloseBriefing)
            .op("btnOpenBriefing", &MissionUI::btnOpenBriefing);
    }

private:
    bool holding_ = false;                   // the level stands still for the briefing, not for a pause panel
    eng::Ref<eng::SceneObject> startCover_;  // the level's black cover at start, if it has one
};

}  // namespace rotline
