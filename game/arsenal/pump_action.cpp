/*
 * Runs the pump firearms as timed sequences, in which sounds, clips and ammunition counts are
 * spaced out by waits on clip lengths. The shared firing_ flag spans a whole shot, so neither a
 * second shot nor a shotgun reload can start between the fire clip and the pump stroke. Setup
 * checks chain from base to derived and report the first missing field by name.
 */
#include "game/arsenal/pump_action.h"

#include <algorithm>

namespace rotline {

std::string blaster::missingReference() {
    std::string missing = genericShooter::missingReference();
    if (missing.empty() && getComponent<eng::Animation>()->length(pumpAnim.name) <= 0) return "pumpAnim";
    return missing;
}

void blaster::fire() {
    if (broken() || clipPlaying() || firing_) return;
    kick();
    cameracontroller->dorecoil(recoil);
    startSequence(fireSequence());
    refillDecision();
}

eng::Sequence blaster::fireSequence() {
    firing_ = true;
    // Read before releaseShot, since pumpsAfter judges the count the shot started from: a shotgun
    // with 2 pumps, with 1 it does not.
    const int before = currentammo;
    releaseShot(1);
    co_await eng::wait(clipLength(fireAnim));
    if (pumpsAfter(before)) {
        playOn(*myAudioSource, pumpSound);
        playClip(pumpAnim);
        ejectShell();
        co_await eng::wait(clipLength(pumpAnim));
    }
    firing_ = false;
}

std::string shotgun::missingReference() {
    std::string missing = blaster::missingReference();
    if (!missing.empty()) return missing;
    eng::Animation& clips = *getComponent<eng::Animation>();
    for (auto [clip, name] : {std::pair{&toreloadAnim, "toreloadAnim"}, std::pair{&reloadonceAnim, "reloadonceAnim"},
                              std::pair{&reloadlastAnim, "reloadlastAnim"}})
        if (clips.length(clip->name) <= 0) return name;
    if (!handshell) return "handshell";
    return "";
}

void shotgun::reload() {
    if (firing_ || !mayReload()) return;
    startSequence(insertShells());
}

eng::Sequence shotgun::insertShells() {
    beginReload();
    playClip(toreloadAnim);
    co_await eng::wait(clipLength(toreloadAnim));
    const float insert = clipLength(reloadonceAnim);
    // With a clip of 8 holding 3 and 10 in reserve, the first pass moves min(4, 5, 10) = 4 and the
    // second min(4, 1, 6) = 1, leaving 8 and 5. Testing the reserve as well keeps a pass from
    // running with nothing to insert.
    while (currentammo < clipSize && ammo >= 1) {
        playClip(reloadonceAnim, RealoadSpeed);
        playOn(*myAudioSource, reloadonceSound);
        handshell->object().setActive(true);
        co_await eng::wait(0.4f * insert);
        // Four at a time, but never more than the clip holds or the reserve has.
        const int shells = std::min({kShellsPerInsert, clipSize - currentammo, ammo});
        ammo -= shells;
        currentammo += shells;
        handshell->object().setActive(false);
        inventory->UpdateCurrentWeaponAmmo(ammo);
        co_await eng::wait(0.6f * insert);
    }
    playOn(*myAudioSource, reloadlastSound);
    playClip(reloadlastAnim);
    startSequence(shellOut(1.5f * shellejectdelay, shellPos));
    co_await eng::wait(clipLength(reloadlastAnim));
    endReload();
}

}  // namespace rotline
