/*
 * Runs each throw as one timed sequence beside the per-frame pose. onstart() resets hand, sounds
 * and particles; onFrame() moves the hand, writes the label and calls fire(); throwing() then
 * spends the bottle in hand, spawns the flying one and takes the next from `ammo`. Both `canfire`
 * and the check for a clip still playing hold back a new throw.
 */
#include "game/arsenal/molotov.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "game/progress/run_stats.h"

namespace rotline {

std::string molotov::missingReference() {
    std::string missing = Firearm::missingReference();
    if (!missing.empty()) return missing;
    if (!lighterparticles) return "lighterparticles";
    if (!bottleparticles) return "bottleparticles";
    if (!handmolotov) return "handmolotov";
    eng::Animation& clips = *getComponent<eng::Animation>();
    // The waits in throwing() are shares of the fire and reload clips, so a clip of no length
    // counts as missing.
    for (auto [clip, name] : {std::pair{&fireAnim, "fireAnim"}, std::pair{&reloadAnim, "reloadAnim"},
                              std::pair{&emptyAnim, "emptyAnim"}, std::pair{&idleAnim, "idleAnim"}})
        if (clips.length(clip->name) <= 0) return name;
    return "";
}

void molotov::onstart() {
    if (broken()) return;
    retract = false;
    myAudioSource->stop();
    fireAudioSource->stop();
    // A throw cut short can leave particles on and the bottle hidden, so each start puts them
    // back.
    bottleparticles->object().setActive(false);
    lighterparticles->object().setActive(false);
    if (!inventory) inventory = player->getComponent<weaponselector>();
    inventory->showAIM(false);
    if (inventory->ammotext) inventory->ammotext->object().setActive(true);
    handmolotov->object().setActive(true);
    myanimation->stop();
    if (outOfBottles()) {
        myanimation->play(emptyAnim.name);
        canfire = false;
        return;
    }
    playOn(*myAudioSource, readySound);
    myanimation->play(readyAnim.name);
    canfire = true;
    if (eng::AnimationState* idle = myanimation->state(idleAnim.name)) idle->speed = idleAnimSpeed;
    myanimation->crossFadeQueued(idleAnim.name, 0.3f);
}

void molotov::onFrame() {
    if (broken()) return;
    const float dt = eng::Time::deltaTime();
    const eng::Input& input = eng::Input::current();
    zoom();
    showBottles();
    // With speed 3 and a frame of 0.02 s the step is 0.06, or 0.12 when retracting.
    moveTo(retract ? retractPos : normalposition, (retract ? 2 : 1) * speed * dt);
    const bool idling = myanimation->isPlaying(idleAnim.name);
    if (input.button("Melee") && idling) startSequence(meleeInterlude());
    wantedrotation = playercontrol->running ? eng::Vec3{runXrotation, 0, 0} : eng::Vec3{};
    turnTowardsWanted(2);
    if (outOfBottles()) {
        canfire = false;
        if (pressed("Fire1") && !myAudioSource->isPlaying()) playOn(*myAudioSource, emptySound);
        // Leaves before the idle clip could be faded in over the empty hand.
        return;
    }
    // The axis counts only past 0.1 and while idling; the button has no such condition.
    if ((input.button("Fire1") || (input.axis("Fire1") > 0.1f && idling)) && !isreloading && canfire) {
        // Stopped first, so that the idle clip cannot count as one still playing when fire()
        // checks.
        myanimation->stop(idleAnim.name);
        fire();
    } else if (!clipPlaying()) {
        myanimation->crossFade(idleAnim.name, 0.3f);
    }
}

// The label counts bottles, in hand and carried, not rounds. The selector is told its
// last count is stale, so it writes the rounds again once another weapon is in hand.
void molotov::showBottles() {
    inventory->currentammo = currentammo;
    inventory->oldAmmo = -1;
    if (inventory->ammotext) inventory->ammotext->text = std::to_string(currentammo) + " / " + std::to_string(ammo);
}

void molotov::fire() {
    if (broken() || clipPlaying()) return;
    playVaried(*fireAudioSource, fireSound);
    playClip(fireAnim, fireAnimSpeed);
    startSequence(throwing(clipLength(fireAnim)));
}

eng::Sequence molotov::throwing(float length) {
    lighterparticles->object().setActive(true);
    // The three waits are 0.3, 0.34 and 0.36 of the fire clip, its whole length together: in a 2 s
    // clip the bottle leaves the hand at 1.28 s.
    co_await eng::wait(0.3f * length);
    lighterparticles->object().setActive(false);
    bottleparticles->object().setActive(true);
    co_await eng::wait(0.34f * length);
    handmolotov->object().setActive(false);
    currentammo -= clipSize;
    RunStats::shotFired();
    eng::Ref<eng::SceneObject> bottle = &eng::instantiate(projectile, transform().position(), transform().rotation());
    co_await eng::nextFrame();
    // A frame has passed since the spawn, so the handle is asked again before use. The default
    // `throwforce` of 200 pushes 50 along y and 200 along z, in the bottle's own axes.
    if (bottle)
        if (auto* body = bottle->getComponent<eng::Rigidbody>()) body->addRelativeForce({0, 0.25f * throwforce, throwforce});
    co_await eng::wait(0.36f * length);
    handmolotov->object().setActive(true);
    bottleparticles->object().setActive(false);
    if (ammo < 1) {
        myanimation->play(emptyAnim.name);
        canfire = false;
        co_return;
    }
    playOn(*myAudioSource, readySound);
    myanimation->play(reloadAnim.name);
    const float reloadLength = clipLength(reloadAnim);
    beginReload();
    co_await eng::wait(0.5f * reloadLength);
    // Taken halfway through the reload clip: from 3 carried, one goes to the hand and 2 remain.
    // The upper bound keeps a `clipSize` above the reserve from driving `ammo` negative.
    const int taken = std::clamp(clipSize, 0, ammo);
    currentammo = taken;
    ammo -= taken;
    co_await eng::wait(0.5f * reloadLength);
    endReload();
}

void molotov::doRetract() {
    if (broken()) return;
    // When it cannot fire, no put-away clip plays; the flag makes onFrame() move the hand to
    // `retractPos` instead.
    if (canfire) myanimation->play(hideAnim.name);
    else retract = true;
}

}  // namespace rotline
