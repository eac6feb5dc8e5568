/*
 * Adds the five player components to the registry under fixed names, plus a reset that empties the
 * static playercontroller reference, which would otherwise keep pointing at an earlier body.
 */
#include "game/player/register_player.h"

#include "engine/core/registry.h"
#include "game/player/ladder.h"
#include "game/player/look.h"
#include "game/player/player_move_sscript.h"
#include "game/player/playercontroller.h"

namespace rotline {

void registerPlayerComponents(eng::Registry& registry) {
    registry.add<PlayerMoveSscript>("PlayerMoveSscript");
    registry.add<playercontroller>("playercontroller");
    registry.add<playerrotate>("playerrotate");
    registry.add<camerarotate>("camerarotate");
    registry.add<Ladder>("Ladder");
    registry.addReset([] { playercontroller::instance = {}; });
}

}  // namespace rotline
