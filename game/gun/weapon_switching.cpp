/*
 * Cycles through the guns in Weapons, keeping one active at a time. A press starts the holster
 * clip, moves index on at once and leaves the swap of objects to a delayed sequence. The put-away
 * gun's magazine count travels in fakeammo to the gun that replaces it. Nothing is switched at
 * start unless the whole list passes gunsReady.
 */
#include "game/gun/weapon_switching.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/gun/weapon.h"

namespace rotline {

void WeaponSwitching::onStart() {
    if (!gunsReady()) {
        // One line says why; the guns stay as the scene left them.
        setEnabled(false);
        return;
    }
    // Runs the same swap with no wait, so the guns start with just the one at index active.
    startSequence(switching(0));
}

bool WeaponSwitching::gunsReady() {
    const std::string who = "gun: [" + object().name + "] ";
    if (Weapons.empty()) {
        eng::logError(who + "has no guns in its Weapons list to switch between");
        return false;
    }
    for (std::size_t i = 0; i < Weapons.size(); ++i) {
        if (!Weapons[i] || !Weapons[i]->getComponent<Weapon>()) {
            eng::logError(who + "Weapons entry " + std::to_string(i) + " is not a gun with a Weapon");
            return false;
        }
    }
    return true;
}

Weapon& WeaponSwitching::weaponAt(int i) {
    return *eng::Ref<Weapon>(Weapons.at(static_cast<std::size_t>(i))->getComponent<Weapon>());
}

void WeaponSwitching::onFrame() {
    if (!eng::Input::current().buttonDown("C")) return;
    // Runs later by name, after fakeammo has been filled at the end of this method.
    invoke("UpdateAmmo", kAmmoCarryDelay);
    SwitchWeapon(index + 1);
    // The gun being put away is still the current one here.
    eng::logInfo(std::to_string(Weapon::Instance->Ammo));
    fakeammo = Weapon::Instance->Ammo;
}

void WeaponSwitching::SwitchWeapon(int _index) {
    Weapon& current = weaponAt(index);
    float holster = 0;
    if (current.undrawA.empty()) {
        am->crossFade(undraw.name);
        holster = am->length(undraw.name);
    } else {
        current.am->crossFade(current.undrawA.name);
        holster = current.am->length(current.undrawA.name);
    }
    // Steps past the end wrap round: with three guns, 2 + 1 becomes 0.
    index = _index < static_cast<int>(Weapons.size()) ? _index : 0;
    // The swap waits for kHolsterWait; the clip length above is just logged.
    startSequence(switching(kHolsterWait));
    eng::logInfo(std::to_string(holster));
}

eng::Sequence WeaponSwitching::switching(float wait) {
    co_await eng::wait(wait);
    // Index is read after the wait, so presses made meanwhile settle on the latest choice.
    // Switching all guns off first leaves no second one active.
    for (auto& gun : Weapons) gun->setActive(false);
    Weapons.at(static_cast<std::size_t>(index))->setActive(true);
}

void WeaponSwitching::UpdateAmmo() {
    // By now index names the newly chosen gun, whose own count is overwritten.
    weaponAt(index).Ammo = fakeammo;
    eng::logInfo(std::to_string(Weapon::Instance->Ammo));
    eng::logInfo("Sucessfuly Update");
}

}  // namespace rotline
