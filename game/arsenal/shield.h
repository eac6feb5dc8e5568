#pragma once
#include "game/arsenal/generic_shooter.h"

namespace rotline {

// A riot shield with a pistol beside it: aiming raises the shield instead, and a
// raised shield cannot fire.
class shield : public genericShooter {
public:
    eng::ClipRef guardAnim;
    eng::ClipRef unguardAnim;
    bool isguarding = false;
    bool lastguarding = false;

    static void describe(eng::Describe<shield>& d) {
        describeShooter(d);
        d.field("guardAnim", &shield::guardAnim)
            .field("unguardAnim", &shield::unguardAnim)
            .field("isguarding", &shield::isguarding)
            .field("lastguarding", &shield::lastguarding);
    }

protected:
    std::string missingReference() override;
    void pose() override;
    void fireWhenEmpty() override { playOn(*myAudioSource, emptySound); }
};

}  // namespace rotline
