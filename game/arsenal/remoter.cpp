/*
 * Works a remote charge in two presses: the first places it, the next sets it off. bombready
 * decides which one a press means; placing sets it once its clip has run, and detonating clears
 * it. Placing, detonating and reloading are sequences timed by clip lengths, and while a clip
 * plays new presses are turned away. Detonation leads on to a reload when the reserve has anything
 * left.
 */
#include "game/arsenal/remoter.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "game/arsenal/thrown.h"
#include "game/progress/run_stats.h"

namespace rotline {

std::string remoter::missingReference() {
    std::string missing = Firearm::missingReference();
    if (!missing.empty()) return missing;
    if (!handbomb) return "handbomb";
    if (!bombposition) return "bombposition";
    // A clip without length counts as missing, since the two halves timed from it in placing would
    // fall together.
    if (getComponent<eng::Animation>()->length(placeAnim.name) <= 0) return "placeAnim";
    return "";
}

void remoter::onStart() {
    bombready = false;
    Firearm::onStart();
}

// Separate from onStart, which differs only in case: this one readies the weapon with the charge
// in hand and rereads the reserve from the inventory. With bombready false the first press places.
void remoter::onstart() {
    if (broken()) return;
    myAudioSource->stop();
    fireAudioSource->stop();
    handbomb->object().setActive(true);
    bombready = false;
    if (!inventory) inventory = player->getComponent<weaponselector>();
    ammo = inventory->reserve();
    if (inventory->ammotext) inventory->ammotext->object().setActive(true);
    inventory->showAIM(false);
    myanimation->stop();
    playOn(*myAudioSource, readySound);
    myanimation->play(readyAnim.name);
}

void remoter::onFrame() {
    if (broken()) return;
    eng::Input& input = eng::Input::current();
    if (input.button("Reload") && currentammo != clipSize && ammo > 0) reload();
    zoom();
    inventory->currentammo = currentammo;
    const bool ready = !clipPlaying() && canfire;
    startInterludes(ready && inventory->grenade >= 1, ready);
    const float dt = eng::Time::deltaTime();
    // Retracting wins over running and moves at twice the speed; it leaves wantedrotation as it
    // was last set.
    if (retract) {
        moveTo(retractPos, 2 * speed * dt);
    } else if (playercontrol->running) {
        moveTo(runposition, speed * dt);
        wantedrotation = {runXrotation, runYrotation, 0};
    } else {
        wantedrotation = {};
        moveTo(normalposition, speed * dt);
    }
    turnTowardsWanted(3);
    const bool press = pressed("Fire1");
    if (press) {
        if (bombready) fire();
        else placebomb();
    }
    if (ammo < 1) {
        canreload = false;
        if (press && currentammo < 1 && !myAudioSource->isPlaying()) playOn(*myAudioSource, emptySound);
    }
}

void remoter::placebomb() {
    // An empty hand places nothing: the count would go below zero for a charge not carried.
    if (broken() || clipPlaying() || currentammo < 1) return;
    playVaried(*fireAudioSource, placeSound);
    myanimation->play(placeAnim.name);
    currentammo -= 1;
    RunStats::shotFired();
    startSequence(placing(clipLength(placeAnim)));
}

eng::Sequence remoter::placing(float length) {
    co_await eng::wait(0.5f * length);
    handbomb->object().setActive(false);
    // The surface is looked for first, so the charge itself is not what the ray finds.
    const eng::Camera* view = eng::Camera::main();
    // Follows the camera's view when there is one, though the ray still starts at this object.
    const eng::Vec3 along = view ? view->transform().forward() : transform().forward();
    eng::RaycastHit hit;
    const bool onSurface = eng::Physics::raycast(transform().position(), along, hit, kReach, mask) && hit.transform;
    eng::SceneObject& bomb = eng::instantiate(bombprefab, bombposition->position(), bombposition->rotation());
    bombInstance = &bomb.transform();
    if (onSurface) {
        if (auto* body = bomb.getComponent<eng::Rigidbody>()) {
            // Kinematic first, so forces cannot move the charge for as long as the body still
            // exists.
            body->isKinematic = true;
            eng::World::current().destroy(*body);
        }
        bomb.transform().setParent(hit.transform.get(), true);
        // Set after parenting, so the final pose is the hit point with the charge's forward axis
        // along the normal.
        bomb.transform().setPosition(hit.point);
        bomb.transform().setRotation(eng::Quat::lookRotation(hit.normal));
    }
    co_await eng::wait(0.5f * length);
    // With a 2 s clip the charge appears at 1 s and can be set off from 2 s.
    bombready = true;
}

void remoter::fire() {
    if (broken() || clipPlaying()) return;
    startSequence(detonating(clipLength(fireAnim)));
}

eng::Sequence remoter::detonating(float length) {
    // A missing charge or component is passed over; bombready is still cleared below, so the next
    // press can place again.
    if (bombInstance)
        if (auto* bomb = bombInstance->getComponent<remotebomb>()) bomb->detonate();
    playVaried(*fireAudioSource, fireSound);
    myanimation->play(fireAnim.name);
    bombready = false;
    co_await eng::wait(length);
    if (ammo > 0) reload();
}

// One reload at a time: "Reload" held over several frames would otherwise pay for a clip
// from the reserve each frame.
void remoter::reload() {
    if (broken() || !canreload || isreloading) return;
    const float length = clipLength(readyAnim);
    playOn(*myAudioSource, reloadSound);
    myanimation->play(readyAnim.name);
    startSequence(reloadingBomb(length));
}

eng::Sequence remoter::reloadingBomb(float length) {
    isreloading = true;
    playercontrol->canclimb = false;
    inventory->canswitch = false;
    handbomb->object().setActive(true);
    co_await eng::wait(0.5f * length);
    // The ammunition arrives at half time: with a 3 s clip, switching and climbing stay locked for
    // 1.5 s more.
    loadClip();
    co_await eng::wait(0.5f * length);
    inventory->canswitch = true;
    playercontrol->canclimb = true;
    isreloading = false;
}

}  // namespace rotline
