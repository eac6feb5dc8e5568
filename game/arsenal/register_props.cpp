#include "game/arsenal/register_props.h"

#include "engine/core/registry.h"
#include "game/arsenal/breakables.h"
#include "game/arsenal/damage_zones.h"
#include "game/arsenal/motion.h"
#include "game/arsenal/sound_players.h"
#include "game/arsenal/thrown.h"

namespace rotline {

void registerPropComponents(eng::Registry& registry) {
    registry.add<crate>("crate");
    registry.add<explosive>("explosive");
    registry.add<breakablelight>("breakablelight");
    registry.add<shell>("shell");
    registry.add<arrow>("arrow");
    registry.add<molotovcocktail>("molotovcocktail");
    registry.add<remotebomb>("remotebomb");
    registry.add<triggerdamage>("triggerdamage");
    registry.add<flamedamage>("flamedamage");
    registry.add<ImpactAudio>("ImpactAudio");
    registry.add<footsounds>("footsounds");
    registry.add<playrandomsound>("playrandomsound");
    registry.add<gunsway>("gunsway");
    registry.add<pushbodies>("pushbodies");
    registry.add<smoothLookAt>("smoothLookAt");
    registry.add<waitAndDestroy>("waitAndDestroy");
}

}  // namespace rotline
