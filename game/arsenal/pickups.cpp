/*
 * Feeds the player's weapon selector when a trigger is entered. onStart resolves the selector
 * once; onTriggerEnter filters by the Player tag, then runs the derived pick, the switch sound and
 * its own removal in that order.
 */
#include "game/arsenal/pickups.h"

#include "engine/physics/collider.h"
#include "game/arsenal/weaponselector.h"

namespace rotline {

void PickupBase::onStart() {
    if (!player) player = eng::World::current().find("playerController");
    inventory = player->getComponent<weaponselector>();
}

// Taken once: a second collider in the same step finds the pick-up already spent.
void PickupBase::onTriggerEnter(eng::Collider& other) {
    if (!other.object().compareTag("Player") || taken_) return;
    taken_ = true;
    pick(*inventory);
    inventory->playSwithSound();
    eng::World::current().destroy(object());
}

void TriggerClip::pick(weaponselector& selector) { selector.PickAmmo(weaponNumber, ammo); }

void TriggerWeapon::pick(weaponselector& selector) {
    // The bounds-checked at throws on a bad number; -1 becomes a huge index and throws too.
    selector.HaveWeapons.at(static_cast<std::size_t>(weaponNumber)) = true;
    selector.weaponFound(weaponNumber);
}

void grenadepickup::pick(weaponselector& selector) { selector.grenade += 1; }

}  // namespace rotline
