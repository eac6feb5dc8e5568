#pragma once
#include "game/arsenal/generic_shooter.h"

namespace rotline {

// A hit-scan gun whose barrels must spin up before it fires: holding fire spins them
// towards 600 and it shoots from 500 on, while the servo whines higher as they speed up.
class minigun : public genericShooter {
public:
    eng::Ref<eng::AudioSource> servoAudioSource;
    eng::SoundRef servosound;
    eng::Ref<eng::Transform> barrels;
    eng::Vec3 barrelrotatedirection;
    float barrelsrotatespeed = 0;
    float wantedspeed = 0;
    float wantedpitch = 0;
    float pitchspeed = 0;
    float shotinterval = 0;
    float nextshot = 0;
    int ammoToReload = 20;
    bool canfire2 = true;

    static constexpr float kSpunUp = 500;

    minigun() {
        damage = 50;
        fireAnimSpeed = 1.1f;
        currentammo = clipSize = 20;
    }

    static void describe(eng::Describe<minigun>& d) {
        describeShooter(d);
        d.field("servoAudioSource", &minigun::servoAudioSource)
            .field("servosound", &minigun::servosound)
            .field("barrels", &minigun::barrels)
            .field("barrelrotatedirection", &minigun::barrelrotatedirection)
            .field("barrelsrotatespeed", &minigun::barrelsrotatespeed)
            .field("wantedspeed", &minigun::wantedspeed)
            .field("wantedpitch", &minigun::wantedpitch)
            .field("pitchspeed", &minigun::pitchspeed)
            .field("shotinterval", &minigun::shotinterval)
            .field("nextshot", &minigun::nextshot)
            .field("ammoToReload", &minigun::ammoToReload)
            .field("canfire2", &minigun::canfire2);
    }

protected:
    std::string missingReference() override;
    const char* meleeButton() const override { return "Mlee"; }
    bool readsAim() const override { return false; }
    void pose() override;
    // Shown whenever the barrels are fast enough to fire.
    bool crosshairShown() const override { return true; }

private:
    void spin(bool steady);
};

}  // namespace rotline
