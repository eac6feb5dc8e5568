#pragma once
#include "engine/core/describe.h"

namespace rotline {

class weaponselector;

// What the three pick-ups share: the selector they feed, found on the object named
// "playerController" unless a player is configured, and taking themselves away.
class PickupBase : public eng::Component {
public:
    eng::Ref<eng::SceneObject> player;
    eng::Ref<weaponselector> inventory;

    void onStart() override;
    void onTriggerEnter(eng::Collider& other) override;

protected:
    virtual void pick(weaponselector& selector) = 0;

    template <class C>
    static void describePickup(eng::Describe<C>& d) {
        d.field("player", &PickupBase::player).field("inventory", &PickupBase::inventory);
    }

private:
    bool taken_ = false;
};

// Ammunition for the reserve.
class TriggerClip : public PickupBase {
public:
    int weaponNumber = 0;
    int ammo = 0;

    static void describe(eng::Describe<TriggerClip>& d) {
        d.field("weaponNumber", &TriggerClip::weaponNumber).field("ammo", &TriggerClip::ammo);
        describePickup(d);
    }

protected:
    void pick(weaponselector& selector) override;
};

// Marks a weapon as owned.
class TriggerWeapon : public PickupBase {
public:
    int weaponNumber = 0;

    static void describe(eng::Describe<TriggerWeapon>& d) {
        d.field("weaponNumber", &TriggerWeapon::weaponNumber);
        describePickup(d);
    }

protected:
    void pick(weaponselector& selector) override;
};

// One grenade for this level; the stored count is left alone.
class grenadepickup : public PickupBase {
public:
    static void describe(eng::Describe<grenadepickup>& d) { describePickup(d); }

protected:
    void pick(weaponselector& selector) override;
};

}  // namespace rotline
