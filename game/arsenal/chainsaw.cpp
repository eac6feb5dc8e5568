/*
 * Drives a saw whose harm is done by a triggerdamage zone on the blade, not by shots. pose() runs
 * the carrying and stops the blade while retracted; triggerStep() turns the trigger into blade,
 * sound and clip. Both go through cut(), which keeps the zone and the chain's movement in step.
 */
#include "game/arsenal/chainsaw.h"

#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

namespace rotline {

std::string chainsaw::missingReference() {
    // cut() uses this component and the blade's renderer without a check, so both must exist.
    if (!bladecollider || !bladecollider->getComponent<triggerdamage>()) return "bladecollider";
    if (!blade || !blade->getComponent<eng::MeshRenderer>()) return "blade";
    std::string missing = HandWeapon::missingReference();
    if (!missing.empty()) return missing;
    eng::Animation& clips = *getComponent<eng::Animation>();
    if (clips.length(fireAnim.name) <= 0) return "fireAnim";
    if (clips.length(idleAnim.name) <= 0) return "idleAnim";
    return "";
}

void chainsaw::readied() {
    HandWeapon::readied();
    cut(false);
}

void chainsaw::pose() {
    canfire = !retract;
    if (retract) cut(false);
    // Scaled by frame time: a speed of 4 over 0.02 s gives a step of 0.16.
    carry(2 * speed * eng::Time::deltaTime());
}

// Drawing and putting away keep their own clips; between them the saw cuts or idles.
void chainsaw::triggerStep() {
    // Returns before cut() is reached, so during these clips the blade stays as readied() or
    // pose() left it.
    if (myanimation->isPlaying(readyAnim.name) || myanimation->isPlaying(hideAnim.name)) return;
    const bool cutting = canfire && pressed("Fire1");
    cut(cutting);
    if (!cutting) fireAudioSource->stop();
    else if (!fireAudioSource->isPlaying()) {
        fireAudioSource->clip = fireSound;
        fireAudioSource->loop = true;
        fireAudioSource->play();
    }
    const eng::ClipRef& clip = cutting ? fireAnim : idleAnim;
    if (eng::AnimationState* state = myanimation->state(clip.name)) state->speed = cutting ? fireAnimSpeed : idleAnimSpeed;
    // Fading again each frame would slow the fade down without end: once per change.
    if (cutting != cutClip_ || !myanimation->isPlaying(clip.name)) myanimation->crossFade(clip.name);
    cutClip_ = cutting;
}

void chainsaw::cut(bool on) {
    bladecollider->getComponent<triggerdamage>()->setOn = on;
    // With matpanning at -1 the vector is (0, -1) while cutting and (0, 0) otherwise, which halts
    // the chain.
    blade->getComponent<eng::MeshRenderer>()->setVector("_panning", {0, on ? matpanning : 0});
}

}  // namespace rotline
