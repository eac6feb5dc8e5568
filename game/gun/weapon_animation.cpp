/*
 * Holds two independent clip drivers. WeaponAnimation reacts to the frame in which a key goes down
 * and plays one clip, while WeaponAnimationnew looks at held keys and cross-fades to idle, walk or
 * run every frame.
 */
#include "game/gun/weapon_animation.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/gun/fire_button.h"

namespace rotline {
namespace {

bool pressedThisFrame(int code) {
    // The mouse code is not a keyboard key, so it goes through the shared fire button check
    // instead of the cast below.
    if (code == WeaponAnimation::kPrimaryMouseButton) return fireButtonPressed();
    return eng::Input::current().keyDown(static_cast<eng::Key>(code));
}

}  // namespace

void WeaponAnimation::onCreate() {
    if (fire.empty()) eng::logError("Please assign a fire aimation in the inspector!");
    if (reload.empty()) eng::logError("Please assign a reload animation in the inspector!");
    if (draw.empty()) eng::logError("Please assign a draw animation in the inspector!");
}

void WeaponAnimation::onFrame() {
    const eng::ClipRef* selected = nullptr;
    // One clip is chosen per frame: reload wins over fire, and fire over draw.
    if (pressedThisFrame(reloadKey)) selected = &reload;
    else if (pressedThisFrame(fireKey)) selected = &fire;
    else if (pressedThisFrame(drawKey)) selected = &draw;
    if (selected && !selected->empty()) anim->play(selected->name);
}

void WeaponAnimationnew::onFrame() {
    // Returning early keeps the movement clips from fading out undraw before it ends.
    if (!undraw.empty() && am->isPlaying(undraw.name)) return;
    const eng::Input& input = eng::Input::current();
    if (input.key(eng::Key::Z) || input.key(eng::Key::X) || input.key(eng::Key::C))
        am->crossFade(input.key(eng::Key::LeftShift) ? run.name : walk.name);
    else am->crossFade(Idle.name);
}

}  // namespace rotline
