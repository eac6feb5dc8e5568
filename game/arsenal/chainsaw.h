#pragma once
#include "game/arsenal/damage_zones.h"
#include "game/arsenal/hand_weapon.h"

namespace rotline {

// A saw whose blade is a damage zone: it cuts, runs its chain and roars while "Fire1" is
// pressed, idles between cuts, and goes dead whenever it is retracted or being drawn or
// put away. No clip, no reserve, no crosshair.
class chainsaw : public HandWeapon {
public:
    eng::Ref<eng::Transform> bladecollider;
    eng::Ref<eng::Transform> blade;
    float matpanning = -1;
    eng::ClipRef idleAnim;
    float idleAnimSpeed = 0.2f;

    chainsaw() { fireAnimSpeed = 1; }

    void fire() override {}

    static void describe(eng::Describe<chainsaw>& d) {
        describeFirearm(d);
        d.field("bladecollider", &chainsaw::bladecollider)
            .field("blade", &chainsaw::blade)
            .field("matpanning", &chainsaw::matpanning)
            .field("idleAnim", &chainsaw::idleAnim)
            .field("idleAnimSpeed", &chainsaw::idleAnimSpeed);
    }

protected:
    std::string missingReference() override;
    // A throw waits for the cut to end, whatever the grenade count; the thrower checks that.
    bool mayThrowGrenade() override { return !myanimation->isPlaying(fireAnim.name); }
    void readied() override;
    void pose() override;
    void triggerStep() override;

private:
    void cut(bool on);

    bool cutClip_ = false;  // the cut clip is the one faded in
};

}  // namespace rotline
