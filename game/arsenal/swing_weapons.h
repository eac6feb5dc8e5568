#pragma once
#include <vector>

#include "game/arsenal/hand_weapon.h"
#include "game/arsenal/raycastfire.h"

namespace rotline {

// A weapon swung by hand, with no clip and no reserve: a swing plays one of its strike
// clips with one of its sounds and lands 0.3 s later through the short melee ray of the
// hit-scan component on `rayfirer`. A second press while the clip plays does nothing.
class SwingWeapon : public HandWeapon {
public:
    std::vector<eng::SoundRef> fireSounds;
    float inaccuracy = 0.02f;
    float force = 500;
    float damage = 50;
    float range = 2;
    eng::Ref<eng::Transform> rayfirer;
    eng::Ref<raycastfire> weaponfirer;

    static constexpr float kStrikeDelay = 0.3f;

    SwingWeapon() { speed = 2; }

    void onCreate() override;
    void fire() override;

protected:
    // The clips a swing picks from now.
    virtual const std::vector<eng::ClipRef>& strikeClips() const = 0;
    std::string missingReference() override;
    // The hit-scan component takes this weapon's reach and spread: these members have a
    // fire point of their own, so the guns' rays keep theirs.
    void readied() override;

private:
    eng::Sequence strike();
};

// A bat: swings while "Fire1" is pressed, walking or running alike.
class baseballbat : public SwingWeapon {
public:
    std::vector<eng::ClipRef> fireAnimsA;

    static void describe(eng::Describe<baseballbat>& d) {
        describeFirearm(d);
        d.field("fireSounds", &baseballbat::fireSounds)
            .field("fireAnimsA", &baseballbat::fireAnimsA)
            .field("inaccuracy", &baseballbat::inaccuracy)
            .field("force", &baseballbat::force)
            .field("damage", &baseballbat::damage)
            .field("range", &baseballbat::range)
            .field("rayfirer", &baseballbat::rayfirer)
            .field("weaponfirer", &baseballbat::weaponfirer);
    }

protected:
    const std::vector<eng::ClipRef>& strikeClips() const override { return fireAnimsA; }
    std::string missingReference() override;
    bool crosshairShown() const override { return false; }
    void pose() override;
};

// A heavy torch held up to light the way and swung as a club. Between swings it sways
// in its idle clip, and only then does a held grenade button throw.
class flashlight : public SwingWeapon {
public:
    std::vector<eng::ClipRef> fireAnims;
    eng::ClipRef idleAnim;
    float idleAnimSpeed = 0.4f;

    static void describe(eng::Describe<flashlight>& d) {
        describeFirearm(d);
        d.field("fireSounds", &flashlight::fireSounds)
            .field("fireAnims", &flashlight::fireAnims)
            .field("idleAnim", &flashlight::idleAnim)
            .field("idleAnimSpeed", &flashlight::idleAnimSpeed)
            .field("inaccuracy", &flashlight::inaccuracy)
            .field("force", &flashlight::force)
            .field("damage", &flashlight::damage)
            .field("range", &flashlight::range)
            .field("rayfirer", &flashlight::rayfirer)
            .field("weaponfirer", &flashlight::weaponfirer);
    }

protected:
    const std::vector<eng::ClipRef>& strikeClips() const override { return fireAnims; }
    std::string missingReference() override;
    bool mayThrowGrenade() override;
    void triggerStep() override;
    void pose() override;
};

}  // namespace rotline
