#include "game/arsenal/bows.h"

#include "engine/core/time.h"
#include "engine/scene/instantiate.h"
#include "game/progress/run_stats.h"

namespace rotline {

std::string ArrowFirer::missingReference() {
    std::string missing = Firearm::missingReference();
    if (!missing.empty()) return missing;
    if (!arrow) return "arrow";
    if (!projectilePos) return "projectilePos";
    return "";
}

void ArrowFirer::discharge() {
    eng::instantiate(projectile, projectilePos->position(), projectilePos->rotation());
    arrow->object().setActive(false);
}

std::string bow::missingReference() {
    std::string missing = ArrowFirer::missingReference();
    if (!missing.empty()) return missing;
    for (auto [clip, name] : {std::pair{&aimAnim, "aimAnim"}, std::pair{&unaimAnim, "unaimAnim"}})
        if (getComponent<eng::Animation>()->length(clip->name) <= 0) return name;
    return "";
}

void bow::onStart() {
    lastaiming = isaiming;
    Firearm::onStart();
}

void bow::onstart() {
    Firearm::onstart();
    if (broken() || isreloading) return;
    arrow->object().setActive(true);
    canfire = false;
}

void bow::onFrame() {
    if (broken()) return;
    zoom();
    inventory->currentammo = currentammo;
    const bool ready = !clipPlaying() && canfire2;
    startInterludes(ready && inventory->grenade >= 1, ready);
    bowPose();
    turnTowardsWanted(3);
    if (isaiming != lastaiming && canaim) startSequence(draw(isaiming));
    if (currentammo < 1) {
        if (ammo >= 1) {
            reload();
        } else {
            canreload = canfire = false;
            if (pressed("Fire1")) {
                if (!myAudioSource->isPlaying()) fireWhenEmpty();
            } else {
                canreload = true;
            }
        }
    }
    if (!isreloading && canfire) {
        if (pressed("Fire1")) fire();
    } else {
        inventory->showAIM(false);
    }
    lastaiming = isaiming;
}

// The pose leaves `canfire` to the draw.
void bow::bowPose() {
    const float dt = eng::Time::deltaTime();
    eng::Vec3 target = normalposition;
    float step = speed * dt;
    if (retract) {
        canaim = isaiming = false;
        target = retractPos;
        step = 5 * dt;
    } else if (playercontrol->running) {
        isaiming = false;
        target = runposition;
        wantedrotation = {runXrotation, runYrotation, 0};
    } else {
        wantedrotation = {};
        isaiming = pressed("Aim") && canaim;
        if (isaiming) target = aimposition;
    }
    moveTo(target, step);
    aimFields(isaiming);
}

eng::Sequence bow::draw(bool aiming) {
    if (isreloading || myanimation->isPlaying(fireAnim.name)) co_return;
    const eng::ClipRef& clip = aiming ? aimAnim : unaimAnim;
    myanimation->play(clip.name);
    playOn(*myAudioSource, aimSound);
    co_await eng::wait(clipLength(clip));
    // A release begun meanwhile has the last word.
    canfire = aiming && isaiming;
}

void bow::fire() {
    if (broken() || clipPlaying()) return;
    kick();
    cameracontroller->dorecoil(recoil);
    discharge();
    playVaried(*fireAudioSource, fireSound);
    playClip(fireAnim, fireAnimSpeed);
    currentammo -= 1;
    RunStats::shotFired();
    if (currentammo < 1) reload();
}

void bow::reload() {
    if (!mayReload()) return;
    canfire = false;
    Firearm::reload();
}

}  // namespace rotline
