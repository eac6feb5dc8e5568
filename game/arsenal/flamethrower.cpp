/*
 * Runs a gun whose clip is a tank of fractional fuel, with the whole number `currentammo` rounded
 * from it each frame. A frame takes the reload button, moves the pose, deals with an empty tank,
 * and then decides whether the gun burns, which drains the tank and drives flames, sound and clip
 * together through burn(). Reloading puts the flames out before it starts the timed refill, and
 * clipLoaded() copies the count back into the tank.
 */
#include "game/arsenal/flamethrower.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/particle_system.h"

namespace rotline {

std::string flamethrower::missingReference() {
    std::string missing = Firearm::missingReference();
    if (!missing.empty()) return missing;
    if (!flames) return "flames";
    return "";
}

void flamethrower::onStart() {
    // onFrame() overwrites `currentammo` from the tank, so a tank left at 0 would wipe the
    // starting clip.
    fuel_ = static_cast<float>(currentammo);
    Firearm::onStart();
}

// The fire clip frozen is the flame off: the grenade and the melee wait for it.
bool flamethrower::flameOff() const {
    const eng::AnimationState* fire = myanimation->state(fireAnim.name);
    return !fire || fire->speed == 0;
}

void flamethrower::onFrame() {
    if (broken()) return;
    eng::Input& input = eng::Input::current();
    if (input.button("Reload") && currentammo != clipSize && ammo > 0) reload();
    zoom();
    // Rounds to nearest, ties to even in the default mode: 2.4 shows as 2, and 0.5 shows as 0
    // while the tank can still burn.
    currentammo = static_cast<int>(std::nearbyint(fuel_));
    inventory->currentammo = currentammo;
    // The grenade count is not asked here: the thrower itself throws nothing with none left.
    startInterludes(flameOff(), flameOff());
    pose();
    turnTowardsWanted(3);
    if (fuel_ <= 0) {
        if (ammo > 0) {
            reload();
        } else {
            canfire = canreload = false;
            if (pressed("Fire1")) {
                // The click waits for the source to fall silent, so holding fire repeats it
                // instead of restarting it every frame.
                if (!myAudioSource->isPlaying()) playOn(*myAudioSource, emptySound);
            } else {
                canreload = true;
            }
        }
    }
    const bool burning = pressed("Fire1") && canfire && !isreloading && !myanimation->isPlaying(readyAnim.name) &&
                         !myanimation->isPlaying(hideAnim.name);
    // A frame of 0.02 s takes 0.1 fuel, so the last step can end just below zero; the empty test
    // is therefore `<= 0`.
    if (burning) fuel_ -= kBurnRate * eng::Time::deltaTime();
    burn(burning);
    inventory->showAIM(!isreloading && canfire);
}

void flamethrower::burn(bool on) {
    for (eng::ParticleSystem* system : flames->object().getComponentsInChildren<eng::ParticleSystem>(true))
        system->emissionRate = on ? kFlameEmission : 0;
    eng::AnimationState* fire = myanimation->state(fireAnim.name);
    if (on) {
        if (!fireAudioSource->isPlaying()) {
            fireAudioSource->clip = fireSound;
            fireAudioSource->loop = true;
            fireAudioSource->play();
        }
        if (fire) fire->speed = fireAnimSpeed;
        myanimation->play(fireAnim.name);
    } else {
        fireAudioSource->stop();
        if (fire) fire->speed = 0;
    }
}

void flamethrower::reload() {
    if (broken() || !canreload || isreloading) return;
    burn(false);
    const float length = clipLength(reloadAnim);
    startSequence(reloading(length));
    playOn(*myAudioSource, reloadSound);
    myanimation->play(reloadAnim.name);
}

}  // namespace rotline
