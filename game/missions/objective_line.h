#pragma once
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/text.h"
#include "game/missions/missions_cube.h"

namespace rotline {

// The HUD's short lines for the level's current objective: the kills the current target
// still wants ("Kill 3 more by the parked cars") and, until it is reached, the place to
// reach. It reads the level's NextTarget on its own object.
class ObjectiveLine : public eng::Component {
public:
    eng::Ref<eng::ui::Text> targetText;
    eng::Ref<eng::ui::Text> objectiveText;
    std::vector<std::string> targetPlaces;  // one per target, "by the parked cars"
    std::string doneText;                   // once every target is done
    eng::Ref<MissionsCube> objective;       // may be unset
    std::string reachText;                  // "Reach the radio van"

    void onFrame() override;

    static void describe(eng::Describe<ObjectiveLine>& d) {
        d.field("targetText", &ObjectiveLine::targetText)
            .field("objectiveText", &ObjectiveLine::objectiveText)
            .field("targetPlaces", &ObjectiveLine::targetPlaces)
            .field("doneText", &ObjectiveLine::doneText)
            .field("objective", &ObjectiveLine::objective)
            .field("reachText", &ObjectiveLine::reachText);
    }

private:
    std::string targetLine() const;
};

}  // namespace rotline
