/*
 * Adds the mission component types to a registry, each under a string equal to its class name.
 */
#include "game/missions/register_missions.h"

#include "game/missions/cutscene.h"
#include "game/missions/mission_ui.h"
#include "game/missions/missions_cube.h"
#include "game/missions/next_target.h"
#include "game/missions/objective_line.h"
#include "game/missions/tween_animation.h"

namespace rotline {

void registerMissionsComponents(eng::Registry& registry) {
    // Types are listed by hand, so a new mission component is not added by this call until it has
    // its own line.
    registry.add<MissionUI>("MissionUI");
    registry.add<NextTarget>("NextTarget");
    registry.add<MissionsCube>("MissionsCube");
    registry.add<m1cam>("m1cam");
    registry.add<boy>("boy");
    registry.add<MissionAnimation1>("MissionAnimation1");
    registry.add<TweenAnimation>("TweenAnimation");
    registry.add<ObjectiveLine>("ObjectiveLine");
}

}  // namespace rotline
