#pragma once
#include "game/arsenal/generic_shooter.h"

namespace rotline {

// A hit-scan firearm worked by a pump: each shot is followed by the pump stroke,
// which throws out the spent shell.
class blaster : public genericShooter {
public:
    eng::ClipRef pumpAnim;
    eng::SoundRef pumpSound;

    void fire() override;

    static void describe(eng::Describe<blaster>& d) { describePump(d); }

protected:
    template <class C>
    static void describePump(eng::Describe<C>& d) {
        describeShooter(d);
        d.field("pumpAnim", &blaster::pumpAnim).field("pumpSound", &blaster::pumpSound);
    }

    std::string missingReference() override;
    // Whether the pump follows a shot fired with `before` shells in the clip.
    virtual bool pumpsAfter(int /*before*/) const { return true; }

private:
    eng::Sequence fireSequence();
};

// A pump shotgun loaded shell by shell; its last shell is fired without a pump.
class shotgun : public blaster {
public:
    float RealoadSpeed = 1;
    eng::Ref<eng::Transform> handshell;
    eng::ClipRef toreloadAnim;
    eng::ClipRef reloadonceAnim;
    eng::ClipRef reloadlastAnim;
    eng::SoundRef reloadonceSound;
    eng::SoundRef reloadlastSound;

    static constexpr int kShellsPerInsert = 4;

    void reload() override;

    static void describe(eng::Describe<shotgun>& d) {
        d.field("RealoadSpeed", &shotgun::RealoadSpeed)
            .field("handshell", &shotgun::handshell)
            .field("toreloadAnim", &shotgun::toreloadAnim)
            .field("reloadonceAnim", &shotgun::reloadonceAnim)
            .field("reloadlastAnim", &shotgun::reloadlastAnim)
            .field("reloadonceSound", &shotgun::reloadonceSound)
            .field("reloadlastSound", &shotgun::reloadlastSound);
        describePump(d);
    }

protected:
    std::string missingReference() override;
    bool pumpsAfter(int before) const override { return before >= 2; }

private:
    eng::Sequence insertShells();
};

}  // namespace rotline
