/*
 * Declares a shooter with two full sets of gun parts, numbered 1 and 2, and a flag that says whose
 * turn it is. fire() copies the handles of one set into a Gun, so the firing code is written once
 * for both sides.
 */
#pragma once
#include "game/arsenal/generic_shooter.h"

namespace rotline {

// Two pistols fired in turn, each with its own flash, smoke, sound, clip and shell.
class akimboShooter : public genericShooter {
public:
    eng::Ref<eng::AudioSource> fireAudioSource1;
    eng::Ref<eng::AudioSource> fireAudioSource2;
    eng::ClipRef fireAnim1;
    eng::ClipRef fireAnim2;
    eng::Ref<eng::Transform> shellPos1;
    eng::Ref<eng::Transform> shellPos2;
    eng::Ref<eng::Transform> muzzle1;
    eng::Ref<eng::Transform> muzzlesmoke1;
    eng::Ref<eng::Transform> muzzle2;
    eng::Ref<eng::Transform> muzzlesmoke2;
    // Picks the next gun: false for set 1, true for set 2. Flipped after each shot that goes off;
    // a refused one keeps the turn.
    bool fireleft = false;

    void fire() override;

    static void describe(eng::Describe<akimboShooter>& d) {
        describeShooter(d);
        d.field("fireAudioSource1", &akimboShooter::fireAudioSource1)
            .field("fireAudioSource2", &akimboShooter::fireAudioSource2)
            .field("fireAnim1", &akimboShooter::fireAnim1)
            .field("fireAnim2", &akimboShooter::fireAnim2)
            .field("shellPos1", &akimboShooter::shellPos1)
            .field("shellPos2", &akimboShooter::shellPos2)
            .field("muzzle1", &akimboShooter::muzzle1)
            .field("muzzlesmoke1", &akimboShooter::muzzlesmoke1)
            .field("muzzle2", &akimboShooter::muzzle2)
            .field("muzzlesmoke2", &akimboShooter::muzzlesmoke2)
            .field("fireleft", &akimboShooter::fireleft);
    }

protected:
    std::string missingReference() override;

private:
    struct Gun {
        eng::Ref<eng::Transform> muzzle;
        eng::Ref<eng::Transform> smoke;
        eng::Ref<eng::AudioSource> sound;
        // A reference to the shooter's own fireAnim1 or fireAnim2, not a copy. The Gun itself is a
        // temporary of fire() and ends with that call, so don't keep a pointer to it.
        const eng::ClipRef& clip;
        eng::Ref<eng::Transform> shellPos;
    };
    void fireGun(const Gun& gun);
};

}  // namespace rotline
