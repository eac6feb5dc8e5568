#pragma once
#include "game/arsenal/generic_shooter.h"

namespace rotline {

// An automatic rifle with a grenade launcher of its own: the grenade button fires a
// grenade from the rifle instead of putting it away to throw one.
class AutoShooter : public genericShooter {
public:
    eng::TemplateRef grenade;
    float throwforce = 0;
    float throwdelay = 0;
    eng::ClipRef throwAnim;
    eng::SoundRef throwSound;

    void ThrowGrenade();

    static void describe(eng::Describe<AutoShooter>& d) {
        describeShooter(d);
        d.field("grenade", &AutoShooter::grenade)
            .field("throwforce", &AutoShooter::throwforce)
            .field("throwdelay", &AutoShooter::throwdelay)
            .field("throwAnim", &AutoShooter::throwAnim)
            .field("throwSound", &AutoShooter::throwSound)
            .op("ThrowGrenade", &AutoShooter::ThrowGrenade);
    }

protected:
    std::string missingReference() override;
    void throwGrenade() override { ThrowGrenade(); }

private:
    eng::Sequence release();
};

}  // namespace rotline
