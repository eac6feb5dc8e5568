#pragma once
#include "game/arsenal/firearm.h"
#include "game/arsenal/raycastfire.h"

namespace rotline {

// A hit-scan firearm: each shot casts `projectilecount` rays through the hit-scan
// component on `rayfirer`, spread wider when held normally than when aimed.
class genericShooter : public ShellFirearm {
public:
    int projectilecount = 1;
    float inaccuracy = 0;
    float spreadNormal = 0;
    float spreadAim = 0;
    float force = 0;
    float damage = 0;
    eng::Ref<eng::Transform> rayfirer;
    eng::Ref<raycastfire> weaponfirer;
    int s = 0;

    void onCreate() override;

    static void describe(eng::Describe<genericShooter>& d) { describeShooter(d); }

protected:
    template <class C>
    static void describeShooter(eng::Describe<C>& d) {
        d.field("projectilecount", &genericShooter::projectilecount)
            .field("inaccuracy", &genericShooter::inaccuracy)
            .field("spreadNormal", &genericShooter::spreadNormal)
            .field("spreadAim", &genericShooter::spreadAim)
            .field("force", &genericShooter::force)
            .field("damage", &genericShooter::damage)
            .field("rayfirer", &genericShooter::rayfirer)
            .field("weaponfirer", &genericShooter::weaponfirer)
            .field("s", &genericShooter::s);
        describeShells(d);
    }

    std::string missingReference() override;
    void discharge() override { fireRays(firingMuzzle(), projectilecount); }
    // `count` rays through the hit-scan component, starting at `from`.
    void fireRays(const eng::Ref<eng::Transform>& from, int count);
    std::optional<float> gunDamage() const override { return damage; }
    // The ray spread follows the pose one frame late.
    void beforeFrame() override { weaponfirer->inaccuracy = inaccuracy; }
    void poseSettled(bool aiming) override { inaccuracy = aiming ? spreadAim : spreadNormal; }
    bool silent() const override { return s == 1; }
};

}  // namespace rotline
