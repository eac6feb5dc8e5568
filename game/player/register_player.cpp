#include "game/player/register_player.h"

#include "engine/core/registry.h"
#include "game/player/player_move_sscript.h"

namespace rotline {

void registerPlayerComponents(eng::Registry& registry) { registry.add<PlayerMoveSscript>("PlayerMoveSscript"); }

}  // namespace rotline
