#include "game/arsenal/register_arsenal.h"

#include "engine/core/registry.h"
#include "game/arsenal/generic_shooter.h"
#include "game/arsenal/pickups.h"
#include "game/arsenal/pulser.h"
#include "game/arsenal/slugger.h"
#include "game/arsenal/weaponselector.h"

namespace rotline {

void registerArsenalComponents(eng::Registry& registry) {
    registry.add<weaponselector>("weaponselector");
    registry.add<TriggerClip>("TriggerClip");
    registry.add<TriggerWeapon>("TriggerWeapon");
    registry.add<grenadepickup>("grenadepickup");
    registry.add<slugger>("slugger");
    registry.add<pulser>("pulser");
    registry.add<genericShooter>("genericShooter");
}

}  // namespace rotline
