#pragma once
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/describe.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace rotline {

class Weapon;

// Cycles the simpler guns with the "C" button: the holster clip, then the next gun,
// which takes over the magazine count of the one put away.
class WeaponSwitching : public eng::Component {
public:
    eng::Ref<eng::Animation> am;
    eng::ClipRef undraw;
    std::vector<eng::Ref<eng::SceneObject>> Weapons;
    std::vector<eng::Ref<eng::ui::Image>> WeaponList;
    eng::Ref<eng::ui::Text> AmmoText;
    int fakeammo = 0;
    int index = 0;

    // Seconds the holster clip is given before the next gun shows.
    static constexpr float kHolsterWait = 0.4f;
    static constexpr float kAmmoCarryDelay = 0.5f;

    void onStart() override;
    void onFrame() override;

    void SwitchWeapon(int _index);
    void UpdateAmmo();

    static void describe(eng::Describe<WeaponSwitching>& d) {
        d.field("am", &WeaponSwitching::am)
            .field("undraw", &WeaponSwitching::undraw)
            .field("Weapons", &WeaponSwitching::Weapons)
            .field("WeaponList", &WeaponSwitching::WeaponList)
            .field("AmmoText", &WeaponSwitching::AmmoText)
            .field("fakeammo", &WeaponSwitching::fakeammo)
            .field("index", &WeaponSwitching::index)
            .op("UpdateAmmo", &WeaponSwitching::UpdateAmmo);
    }

private:
    // The Weapon on each gun, or one error line naming what is missing.
    bool gunsReady();
    Weapon& weaponAt(int i);
    eng::Sequence switching(float wait);
};

}  // namespace rotline
