/*
 * Adds a visible belt and a second reload to the hit-scan gun. The belt is redrawn from the clip
 * count before a frame, a shot hides one cartridge of it, and reload() chooses its clip by how
 * much is left. All eight cartridges must be assigned, since the belt code goes through each
 * without asking; missingReference() names the first one that is not.
 */
#pragma once
#include <array>

#include "game/arsenal/generic_shooter.h"

namespace rotline {

// A belt-fed gun: the last eight rounds of the belt show on the gun and go one by one;
// a short belt is changed with the quicker second reload.
class machinegun : public genericShooter {
public:
    // The order matters: as the clip runs down, the higher numbers are hidden first.
    eng::Ref<eng::Transform> bullet1;
    eng::Ref<eng::Transform> bullet2;
    eng::Ref<eng::Transform> bullet3;
    eng::Ref<eng::Transform> bullet4;
    eng::Ref<eng::Transform> bullet5;
    eng::Ref<eng::Transform> bullet6;
    eng::Ref<eng::Transform> bullet7;
    eng::Ref<eng::Transform> bullet8;
    // Derived from the clip count by beforeFrame(), except at seven rounds, when the earlier
    // choice stays.
    eng::Ref<eng::Transform> nextbullet;
    eng::ClipRef reload2Anim;
    eng::SoundRef reload2Sound;

    void fire() override;
    void reload() override;

    static void describe(eng::Describe<machinegun>& d) {
        describeShooter(d);
        d.field("bullet1", &machinegun::bullet1)
            .field("bullet2", &machinegun::bullet2)
            .field("bullet3", &machinegun::bullet3)
            .field("bullet4", &machinegun::bullet4)
            .field("bullet5", &machinegun::bullet5)
            .field("bullet6", &machinegun::bullet6)
            .field("bullet7", &machinegun::bullet7)
            .field("bullet8", &machinegun::bullet8)
            .field("nextbullet", &machinegun::nextbullet)
            .field("reload2Anim", &machinegun::reload2Anim)
            .field("reload2Sound", &machinegun::reload2Sound);
    }

protected:
    std::string missingReference() override;
    const char* grenadeButton() const override { return "ThrowObject"; }
    void discharge() override;
    void beforeFrame() override;
    float refillShare() const override { return 0.35f; }

private:
    // Pointers to the fields themselves, bullet1 first, so they hold only as long as this object
    // does.
    std::array<eng::Ref<eng::Transform>*, 8> belt();
    void showNext(bool shown);
};

}  // namespace rotline
