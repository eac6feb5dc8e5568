/*
 * Keeps a blade's clips in step with `isA`: followGrip() copies the ready and put-away clips of
 * the grip in use, at creation and again after each switch.
 */
#include "game/arsenal/knife.h"

namespace rotline {

void knife::onCreate() {
    followGrip();
    SwingWeapon::onCreate();
}

std::string knife::missingReference() {
    if (fireAnimsA.empty()) return "fireAnimsA";
    if (fireAnimsB.empty()) return "fireAnimsB";
    return SwingWeapon::missingReference();
}

void knife::followGrip() {
    readyAnim = isA ? readytoA : readytoB;
    hideAnim = isA ? hideA : hideB;
}

void knife::beforeFrame() {
    if (pressed("Aim")) doswitch();
}

void knife::doswitch() {
    if (broken() || clipPlaying()) return;
    // Picked before `isA` flips, so leaving grip A plays switchB.
    playClip(isA ? switchB : switchA);
    playOn(*myAudioSource, readySound);
    isA = !isA;
    followGrip();
}

}  // namespace rotline
