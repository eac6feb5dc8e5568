/*
 * Runs the bow's cycle of draw, shot and reload, and the arrow shown on the string. Each frame
 * onFrame() compares isaiming, which poseSettled() sets, with lastaiming; a change starts draw(),
 * and only that sequence turns canfire on. A shot with the last loaded arrow goes straight to
 * reload(), which turns canfire off again.
 */
#include "game/arsenal/bows.h"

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
    // Both start equal, so an isaiming that is already true does not by itself count as a change.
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
    pose();
    turnTowardsWanted(3);
    // Must run before lastaiming is updated at the end of the frame, or no change would ever be
    // seen.
    if (isaiming != lastaiming && canaim) startSequence(draw(isaiming));
    if (currentammo < 1) {
        if (ammo >= 1) {
            reload();
        } else {
            canreload = canfire = false;
            if (pressed("Fire1")) {
                // Holding the button on an empty bow clicks again only once the source has gone
                // quiet. Until it is let go, canreload stays false.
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

// The firearm's pose, except that `canfire` is left to the draw.
void bow::pose() {
    // Firearm::pose() may write canfire, so the value from the draw is kept and put back.
    const bool drawn = canfire;
    Firearm::pose();
    canfire = drawn;
}

eng::Sequence bow::draw(bool aiming) {
    // Nothing is queued: a change of aim that comes during a reload or the shot's clip starts no
    // draw later.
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
    // Asked first, so that a refused reload leaves a drawn bow drawn.
    if (!mayReload()) return;
    canfire = false;
    Firearm::reload();
}

}  // namespace rotline
