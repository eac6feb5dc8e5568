/*
 * Enters the gun components in the engine's registry, each under a string name, and adds one reset
 * step for the state they keep in statics. The names are plain strings, so renaming a class does
 * not change the name it is registered under.
 */
#include "game/gun/register_gun.h"

#include "engine/core/registry.h"
#include "game/gun/call_smooth_curve.h"
#include "game/gun/fire_gun.h"
#include "game/gun/gun_cross_air_script.h"
#include "game/gun/gun_master.h"
#include "game/gun/gun_sounds.h"
#include "game/gun/gun_take_damage.h"
#include "game/gun/lightflicker.h"
#include "game/gun/reload_key_button.h"
#include "game/gun/setme.h"
#include "game/gun/weapon.h"
#include "game/gun/weapon_animation.h"
#include "game/gun/weapon_switching.h"

namespace rotline {

void registerGunComponents(eng::Registry& registry) {
    registry.add<Call_SmoothCurve>("Call_SmoothCurve");
    registry.add<Lightflicker>("Lightflicker");
    registry.add<Setme>("Setme");
    registry.add<Gun_Master>("Gun_Master");
    registry.add<Gun_TakeDamage>("Gun_TakeDamage");
    registry.add<Gun_CrossAirScript>("Gun_CrossAirScript");
    registry.add<Gun_Sounds>("Gun_Sounds");
    registry.add<Weapon>("Weapon");
    registry.add<WeaponSwitching>("WeaponSwitching");
    registry.add<WeaponAnimation>("WeaponAnimation");
    registry.add<WeaponAnimationnew>("WeaponAnimationnew");
    registry.add<FireGun>("FireGun");
    registry.add<BulletDetection>("BulletDetection");
    registry.add<ReloadKeyButton>("ReloadKeyButton");
    // Static members are not tied to the life of any one component, so they need clearing by hand.
    // A new static that refers to a scene object belongs here too. Clearing warnedReloadKey lets
    // an unusable key setting be reported again.
    registry.addReset([] {
        Gun_CrossAirScript::Instance = {};
        Weapon::Instance = {};
        Weapon::warnedReloadKey.reset();
    });
}

}  // namespace rotline
