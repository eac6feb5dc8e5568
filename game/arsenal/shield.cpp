/*
 * Chooses the weapon's position each frame from three states, in order of priority: put away,
 * running, or held ready, where aiming raises the shield.
 */
#include "game/arsenal/shield.h"

#include "engine/core/time.h"

namespace rotline {

std::string shield::missingReference() {
    std::string missing = genericShooter::missingReference();
    if (!missing.empty()) return missing;
    eng::Animation& clips = *getComponent<eng::Animation>();
    for (auto [clip, name] : {std::pair{&guardAnim, "guardAnim"}, std::pair{&unguardAnim, "unguardAnim"}})
        if (clips.length(clip->name) <= 0) return name;
    return "";
}

void shield::pose() {
    const float dt = eng::Time::deltaTime();
    // Cleared first, so that running or putting the weapon away also lowers a raised shield.
    isguarding = false;
    if (retract) {
        canaim = canfire = false;
        moveTo(retractPos, 5 * dt);
    } else if (playercontrol->running) {
        canfire = false;
        moveTo(runposition, speed * dt);
        wantedrotation = {runXrotation, runYrotation, 0};
    } else {
        wantedrotation = {};
        isguarding = pressed("Aim") && canaim;
        canfire = !isguarding;
        moveTo(normalposition, speed * dt);
    }
    inaccuracy = spreadNormal;
    aimFields(false);
    // Comparing with the last frame starts each clip once, on the change, and not on every frame
    // the button is held.
    if (isguarding != lastguarding && !isreloading) playClip(isguarding ? guardAnim : unguardAnim);
    lastguarding = isguarding;
}

}  // namespace rotline
