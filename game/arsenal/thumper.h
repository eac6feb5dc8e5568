#pragma once
#include "game/arsenal/generic_shooter.h"

namespace rotline {

// A double barrel: the left barrel fires first, the right one last; an empty gun has
// both barrels loaded, one with a round left only the spent one.
class Thumper : public genericShooter {
public:
    eng::Ref<eng::Transform> muzzleLeft;
    eng::Ref<eng::Transform> muzzlesmokeleft;
    eng::Ref<eng::Transform> muzzleRight;
    eng::Ref<eng::Transform> muzzlesmokeright;
    eng::Ref<eng::Transform> clipShellLeft;
    eng::Ref<eng::Transform> clipShellRight;
    bool setreload2 = false;
    eng::ClipRef reload2Anim;
    eng::SoundRef reload2Sound;
    float ReloadSpeed = 1;

    void reload() override;

    static void describe(eng::Describe<Thumper>& d) {
        describeShooter(d);
        d.field("muzzleLeft", &Thumper::muzzleLeft)
            .field("muzzlesmokeleft", &Thumper::muzzlesmokeleft)
            .field("muzzleRight", &Thumper::muzzleRight)
            .field("muzzlesmokeright", &Thumper::muzzlesmokeright)
            .field("clipShellLeft", &Thumper::clipShellLeft)
            .field("clipShellRight", &Thumper::clipShellRight)
            .field("setreload2", &Thumper::setreload2)
            .field("reload2Anim", &Thumper::reload2Anim)
            .field("reload2Sound", &Thumper::reload2Sound)
            .field("ReloadSpeed", &Thumper::ReloadSpeed);
    }

protected:
    std::string missingReference() override;
    // The left barrel fires first, the right one with the last round.
    eng::Ref<eng::Transform> firingMuzzle() const override { return currentammo == 1 ? muzzleRight : muzzleLeft; }
    void emitSmoke() override { puff(currentammo == 1 ? muzzlesmokeright : muzzlesmokeleft); }
    // The spent shells stay in the breech until it is broken open to reload.
    void ejectShell() override {}
    // The shells in the breech show the rounds loaded.
    void beforeFrame() override;
    void showClipShell(bool) override {}

private:
    void loadBarrel();
    eng::Sequence fullReload();
    eng::Sequence singleReload();
};

}  // namespace rotline
