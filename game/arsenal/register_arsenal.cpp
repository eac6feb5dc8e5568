/*
 * Enters the weapon and pick-up components in the engine's registry, each type under a text name.
 * The type and the string are given separately, so renaming a class leaves its registered name as
 * it was until the string is changed too. Including a component header here does not register it;
 * its type also needs an add line.
 */
#include "game/arsenal/register_arsenal.h"

#include "engine/core/registry.h"
#include "game/arsenal/akimbo_shooter.h"
#include "game/arsenal/auto_shooter.h"
#include "game/arsenal/bows.h"
#include "game/arsenal/chainsaw.h"
#include "game/arsenal/crosshair_style.h"
#include "game/arsenal/flamethrower.h"
#include "game/arsenal/generic_shooter.h"
#include "game/arsenal/knife.h"
#include "game/arsenal/machinegun.h"
#include "game/arsenal/minigun.h"
#include "game/arsenal/molotov.h"
#include "game/arsenal/pickups.h"
#include "game/arsenal/pulser.h"
#include "game/arsenal/pump_action.h"
#include "game/arsenal/remoter.h"
#include "game/arsenal/revolver.h"
#include "game/arsenal/rpg.h"
#include "game/arsenal/shield.h"
#include "game/arsenal/slugger.h"
#include "game/arsenal/sniper.h"
#include "game/arsenal/swing_weapons.h"
#include "game/arsenal/thumper.h"
#include "game/arsenal/weaponselector.h"

namespace rotline {

void registerArsenalComponents(eng::Registry& registry) {
    registry.add<weaponselector>("weaponselector");
    registry.add<CrosshairStyle>("CrosshairStyle");
    // PickupBase itself cannot be created, as its pick is pure virtual; its three concrete kinds
    // are entered one by one.
    registry.add<TriggerClip>("TriggerClip");
    registry.add<TriggerWeapon>("TriggerWeapon");
    registry.add<grenadepickup>("grenadepickup");
    registry.add<slugger>("slugger");
    registry.add<pulser>("pulser");
    registry.add<genericShooter>("genericShooter");
    // shotgun derives from blaster and blaster from genericShooter, yet each has its own entry:
    // add is given one type and one name at a time.
    registry.add<shotgun>("shotgun");
    registry.add<minigun>("minigun");
    registry.add<RPG>("RPG");
    registry.add<knife>("knife");
    registry.add<sniper>("sniper");
    registry.add<akimboShooter>("akimboShooter");
    registry.add<machinegun>("machinegun");
    registry.add<revolver>("revolver");
    registry.add<Thumper>("Thumper");
    registry.add<AutoShooter>("AutoShooter");
    registry.add<blaster>("blaster");
    registry.add<shield>("shield");
    registry.add<flamethrower>("flamethrower");
    registry.add<molotov>("molotov");
    registry.add<remoter>("remoter");
    registry.add<bow>("bow");
    registry.add<crossbow>("crossbow");
    registry.add<baseballbat>("baseballbat");
    registry.add<flashlight>("flashlight");
    registry.add<chainsaw>("chainsaw");
}

}  // namespace rotline
