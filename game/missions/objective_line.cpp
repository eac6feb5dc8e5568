#include "game/missions/objective_line.h"

#include <algorithm>

#include "game/enemies/enemy_health.h"
#include "game/missions/next_target.h"

namespace rotline {

void ObjectiveLine::onFrame() {
    if (targetText) targetText->text = targetLine();
    if (!objectiveText) return;
    const bool pending = objective && !objective->reached();
    objectiveText->text = pending ? reachText : std::string();
}

// The stage still pending and the kills it wants, counted as NextTarget counts them:
// a threshold of 2 is passed on the third kill.
std::string ObjectiveLine::targetLine() const {
    const NextTarget* targets = getComponent<NextTarget>();
    if (!targets) return {};
    std::size_t stage = 0;
    int threshold = targets->kills1;
    if (!targets->complete) {
        stage = 1;
        threshold = targets->Kills2;
        if (!targets->complete2) {
            if (!targets->next_target2 || targets->Kills3 == 0 || !targets->complete3) return doneText;
            stage = 2;
            threshold = targets->Kills3;
        }
    }
    const int left = std::max(1, threshold + 1 - Enemy_Health::KillsCounter);
    const std::string place = stage < targetPlaces.size() ? " " + targetPlaces[stage] : std::string();
    return "Kill " + std::to_string(left) + " more" + place;
}

}  // namespace rotline
