#pragma once
#include "game/arsenal/generic_shooter.h"

namespace rotline {

// A bolt action: the bolt is worked after every round but the last, and once more at
// the end of a reload before the rifle can be aimed again.
class sniper : public genericShooter {
public:
    float reloadspeed = 1;
    eng::ClipRef ejectshellAnim;
    int ammoToReload = 0;

    void fire() override;
    void reload() override;

    static void describe(eng::Describe<sniper>& d) {
        describeShooter(d);
        d.field("reloadspeed", &sniper::reloadspeed)
            .field("ejectshellAnim", &sniper::ejectshellAnim)
            .field("ammoToReload", &sniper::ammoToReload);
    }

protected:
    std::string missingReference() override;
    void poseSettled(bool aiming) override;

private:
    eng::Sequence fireSequence();
    eng::Sequence reloadSequence(float length);
    void workBolt();
};

}  // namespace rotline
