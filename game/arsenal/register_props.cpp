/*
 * Enters the breakables, thrown objects, damage zones, sound players, small motions and range
 * pieces in the registry by name. The types come from several headers, and each add pairs one of
 * them with its own string, so a new prop needs both its include and its line here.
 */
#include "game/arsenal/register_props.h"

#include "engine/core/registry.h"
#include "game/arsenal/breakables.h"
#include "game/arsenal/damage_zones.h"
#include "game/arsenal/distance_marks.h"
#include "game/arsenal/motion.h"
#include "game/arsenal/range_target.h"
#include "game/arsenal/sound_players.h"
#include "game/arsenal/thrown.h"
#include "game/arsenal/weapon_rack.h"

namespace rotline {

void registerPropComponents(eng::Registry& registry) {
    registry.add<crate>("crate");
    registry.add<explosive>("explosive");
    registry.add<breakablelight>("breakablelight");
    registry.add<shell>("shell");
    registry.add<arrow>("arrow");
    registry.add<molotovcocktail>("molotovcocktail");
    // remoter looks for this component on the charge it placed in order to set it off.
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
    registry.add<WeaponRack>("WeaponRack");
    registry.add<RangeTarget>("RangeTarget");
    registry.add<DistanceMarks>("DistanceMarks");
}

}  // namespace rotline
