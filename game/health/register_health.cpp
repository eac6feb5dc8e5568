/*
 * Registers each health component type under a name equal to its class name, and adds a reset for
 * the state that lives outside the objects.
 */
#include "game/health/register_health.h"

#include "engine/core/registry.h"
#include "game/health/damage_direction.h"
#include "game/health/health_display.h"
#include "game/health/hit_marker.h"
#include "game/health/low_health_pulse.h"
#include "game/health/player_health.h"
#include "game/health/player_health2.h"
#include "game/health/player_master.h"

namespace rotline {

void registerHealthComponents(eng::Registry& registry) {
    registry.add<Player_Master>("Player_Master");
    registry.add<LowHealthPulse>("LowHealthPulse");
    registry.add<Player_Health>("Player_Health");
    registry.add<Player_Death>("Player_Death");
    registry.add<Player_Master2>("Player_Master2");
    registry.add<Player_Health2>("Player_Health2");
    registry.add<HealthDisplay>("HealthDisplay");
    registry.add<DamageDirection>("DamageDirection");
    registry.add<HitMarker>("HitMarker");
    // onCreate fills these two statics and neither class clears them itself, so it is done here.
    // Another component with a static instance needs its own line.
    registry.addReset([] {
        DamageDirection::instance.reset();
        HitMarker::instance.reset();
    });
}

}  // namespace rotline
