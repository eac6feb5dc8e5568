/*
 * Declares the cartridges, clips and sounds of a staged reload: an opening, one insert per missing
 * round and a closing. The cartridges and the insert clips are numbered alike but used in the
 * order 5, 6, 3, 4, 2, 1. bulletactivator links the reload to the drawing, since the reload
 * changes it and the per-frame step reads it.
 */
#pragma once
#include <array>

#include "game/arsenal/generic_shooter.h"

namespace rotline {

// A six-shot revolver loaded round by round: the cylinder swings out, the spent cases
// drop, and each chamber is filled with its own insert clip.
class revolver : public genericShooter {
public:
    eng::Ref<eng::Transform> bullet1;
    eng::Ref<eng::Transform> bullet2;
    eng::Ref<eng::Transform> bullet3;
    eng::Ref<eng::Transform> bullet4;
    eng::Ref<eng::Transform> bullet5;
    eng::Ref<eng::Transform> bullet6;
    // How many cartridges are shown, counted in loading order. It stays up while shots lower
    // currentammo and is brought level with it during the reload.
    int bulletactivator = 0;
    // Its length is split in two waits: the cases drop after 60 percent, the first insert follows
    // after the other 40.
    eng::ClipRef toreloadAnim;
    eng::SoundRef toreloadSound;
    eng::SoundRef reloadonceSound;
    // Played for the sixth round; reloadB5Anim is the one for an empty cylinder.
    eng::ClipRef reloadB1Anim;
    eng::ClipRef reloadB2Anim;
    eng::ClipRef reloadB3Anim;
    eng::ClipRef reloadB4Anim;
    eng::ClipRef reloadB5Anim;
    eng::ClipRef reloadB6Anim;
    eng::ClipRef reloadlastAnim;
    eng::SoundRef reloadlastSound;
    // Playback rate of the opening and insert clips; the closing clip is played without it.
    float reloadspeed = 1;

    // Fixed time per round, whatever reloadspeed is: six rounds take 1.8 s.
    static constexpr float kInsertSeconds = 0.3f;

    void onStart() override;
    void reload() override;

    static void describe(eng::Describe<revolver>& d) {
        describeShooter(d);
        d.field("bullet1", &revolver::bullet1)
            .field("bullet2", &revolver::bullet2)
            .field("bullet3", &revolver::bullet3)
            .field("bullet4", &revolver::bullet4)
            .field("bullet5", &revolver::bullet5)
            .field("bullet6", &revolver::bullet6)
            .field("bulletactivator", &revolver::bulletactivator)
            .field("toreloadAnim", &revolver::toreloadAnim)
            .field("toreloadSound", &revolver::toreloadSound)
            .field("reloadonceSound", &revolver::reloadonceSound)
            .field("reloadB1Anim", &revolver::reloadB1Anim)
            .field("reloadB2Anim", &revolver::reloadB2Anim)
            .field("reloadB3Anim", &revolver::reloadB3Anim)
            .field("reloadB4Anim", &revolver::reloadB4Anim)
            .field("reloadB5Anim", &revolver::reloadB5Anim)
            .field("reloadB6Anim", &revolver::reloadB6Anim)
            .field("reloadlastAnim", &revolver::reloadlastAnim)
            .field("reloadlastSound", &revolver::reloadlastSound)
            .field("reloadspeed", &revolver::reloadspeed);
    }

protected:
    std::string missingReference() override;
    void beforeFrame() override;

private:
    // The cartridges in the order their chambers are loaded.
    std::array<const eng::Ref<eng::Transform>*, 6> loadingOrder() const;
    const eng::ClipRef& insertClip(int loaded) const;
    eng::Sequence roundByRound();
};

}  // namespace rotline
