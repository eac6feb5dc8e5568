/*
 * Poses a gun and drives its barrels in the same step. pose() picks position, rotation and the
 * target speed and pitch from whether the gun is retracting, carried at a run or held still, and
 * spin() eases the real values towards those targets, turns the barrels and runs the servo sound.
 */
#include "game/arsenal/minigun.h"

#include "engine/core/time.h"

namespace rotline {

std::string minigun::missingReference() {
    if (!servoAudioSource) return "servoAudioSource";
    if (!barrels) return "barrels";
    return genericShooter::missingReference();
}

void minigun::pose() {
    const float dt = eng::Time::deltaTime();
    const float step = speed * dt;
    bool spinUp = false;
    if (retract) {
        canaim = canfire = false;
        moveTo(retractPos, 2 * step);
    } else if (playercontrol->running) {
        canfire = false;
        moveTo(runposition, step);
        wantedrotation = {runXrotation, runYrotation, 0};
    } else {
        recoil = 0.1f;
        wantedrotation = {-9, 0, 0};
        spinUp = pressed("Fire1") && canaim;
        inaccuracy = spinUp ? spreadAim : spreadNormal;
        moveTo(spinUp ? aimposition : normalposition, spinUp ? 4 * step : step);
    }
    barrelsrotatespeed = spinUp ? 600.0f : 0.0f;
    pitchspeed = spinUp ? 1.0f : 0.3f;
    aimFields(spinUp);
    // While retracting or running `steady` is false, so the `canfire = false` set above stands
    // even if the barrels still turn fast.
    spin(!retract && !playercontrol->running);
}

void minigun::spin(bool steady) {
    const float dt = eng::Time::deltaTime();
    // Closes a share of 2 * dt of the gap each frame: from 0 towards 600 at 0.02 s it gives 24,
    // then 47.04.
    wantedspeed = eng::lerp(wantedspeed, barrelsrotatespeed, 2 * dt);
    wantedpitch = eng::lerp(wantedpitch, pitchspeed, 2 * dt);
    servoAudioSource->pitch = wantedpitch;
    barrels->rotate(barrelrotatedirection * (dt * wantedspeed));
    // Easing only creeps towards 0, so the servo is cut at a small speed instead of at rest.
    if (wantedspeed >= 0.35f) {
        if (!servoAudioSource->isPlaying()) {
            servoAudioSource->clip = servosound;
            servoAudioSource->loop = true;
            servoAudioSource->play();
        }
    } else {
        servoAudioSource->stop();
    }
    // Held still, it fires only once the barrels are up to speed.
    if (steady) canfire = wantedspeed >= kSpunUp;
}

}  // namespace rotline
