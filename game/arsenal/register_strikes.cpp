/*
 * Registers the components that deal or carry a strike, along with doors and game control, and
 * hooks up one reset.
 */
#include "game/arsenal/register_strikes.h"

#include "engine/core/registry.h"
#include "game/arsenal/door.h"
#include "game/arsenal/explosives.h"
#include "game/arsenal/game_control.h"
#include "game/arsenal/melee_weapon.h"
#include "game/arsenal/raycastfire.h"
#include "game/arsenal/throwgrenade.h"

namespace rotline {

void registerStrikeComponents(eng::Registry& registry) {
    registry.add<raycastfire>("raycastfire");
    registry.add<meleeWeapon>("meleeWeapon");
    registry.add<throwgrenade>("throwgrenade");
    registry.add<explosionForce>("explosionForce");
    registry.add<grenade>("grenade");
    registry.add<rocket>("rocket");
    registry.add<door1>("door1");
    registry.add<gamecontrol1>("gamecontrol1");
    // throwgrenade::instance is static and not tied to the life of one component, so it is cleared
    // through the registry's resets.
    registry.addReset([] { throwgrenade::instance.reset(); });
}

}  // namespace rotline
