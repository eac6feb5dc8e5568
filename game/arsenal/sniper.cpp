/*
 * Runs shots and reloads as timed sequences, each with the bolt worked as its own clip. firing_ is
 * held from the shot until the bolt is done, and both fire() and reload() refuse while it is set.
 */
#include "game/arsenal/sniper.h"

namespace rotline {

std::string sniper::missingReference() {
    std::string missing = genericShooter::missingReference();
    if (missing.empty() && getComponent<eng::Animation>()->length(ejectshellAnim.name) <= 0) return "ejectshellAnim";
    return missing;
}

void sniper::poseSettled(bool aiming) {
    genericShooter::poseSettled(aiming);
    if (!retract && !playercontrol->running) recoil = 1;
}

void sniper::fire() {
    if (broken() || clipPlaying() || firing_) return;
    startSequence(fireSequence());
    refillDecision();
}

void sniper::workBolt() {
    playClip(ejectshellAnim, reloadspeed);
    playOn(*myAudioSource, readySound);
}

eng::Sequence sniper::fireSequence() {
    firing_ = true;
    // Taken before the shot: with 2 rounds the bolt is worked, with 1 it is not, as the reload
    // that follows ends by working it.
    const int before = currentammo;
    kick();
    cameracontroller->dorecoil(recoil);
    releaseShot(1);
    co_await eng::wait(clipLength(fireAnim));
    if (before >= 2) {
        workBolt();
        ejectShell();
        co_await eng::wait(clipLength(ejectshellAnim));
    }
    firing_ = false;
}

void sniper::reload() {
    if (firing_ || !mayReload()) return;
    // A 3 s clip at speed 1.5 takes 2 s, so the rounds go in after 1 s.
    const float length = clipLength(reloadAnim) / reloadspeed;
    startSequence(reloadSequence(length));
    startSequence(clipShellHidden(length * 0.5f));
    playOn(*myAudioSource, reloadSound);
    playClip(reloadAnim, reloadspeed);
}

eng::Sequence sniper::reloadSequence(float length) {
    beginReload();
    co_await eng::wait(length * 0.5f);
    loadClip();
    co_await eng::wait(length * 0.5f);
    workBolt();
    co_await eng::wait(clipLength(ejectshellAnim));
    endReload();
}

}  // namespace rotline
