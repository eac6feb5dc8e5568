/*
 * Finds the live enemy under the crosshair with one raycast and builds both aids on the answer:
 * aimAssistFactor turns it into a look multiplier, AutoFire into a held button. Nothing is
 * remembered between calls, so each answer holds for the moment of asking.
 */
#include "game/player/aim_aids.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "game/arsenal/raycastfire.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_master.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/player/playercontroller.h"
#include "game/progress/player_options.h"

namespace rotline {

const Enemy_Health* enemyInCrosshair() {
    playercontroller* player = playercontroller::instance.get();
    if (!player || !player->isActiveAndEnabled()) return nullptr;
    const raycastfire* gun = player->object().getComponentInChildren<raycastfire>();
    if (!gun || !gun->isActiveAndEnabled()) return nullptr;
    eng::RaycastHit hit;
    const eng::Transform& barrel = gun->transform();
    if (!eng::Physics::raycastFromWithin(barrel.position(), barrel.forward(), hit, gun->range, gun->mask))
        return nullptr;
    // The hit object itself must carry Enemy_TakeDamage; the health is then read from the
    // EnemyMaster it refers to. A hit on anything else, such as a wall, yields null.
    const auto* part = hit.transform->object().getComponent<Enemy_TakeDamage>();
    const Enemy_Health* health = part && part->EnemyMaster ? part->EnemyMaster->getComponent<Enemy_Health>() : nullptr;
    return health && !health->dead ? health : nullptr;
}

bool aimAidsApply() { return eng::Input::current().device() != eng::InputDevice::KeyboardMouse; }

float aimAssistFactor() {
    // The raycast comes last, so it is not run when the option is off or the device rules the aids
    // out.
    if (!PlayerOptions::current().flag("opt.aimAssist") || !aimAidsApply() || !enemyInCrosshair()) return 1;
    return kAimAssistSlowdown;
}

void AutoFire::sample(eng::InputState& state, double) {
    // Nothing fires in a paused level, and the weapon panel reads Fire1 as its pick.
    if (eng::Time::timeScale() == 0 || !PlayerOptions::current().flag("opt.autoFire") || !aimAidsApply()) return;
    playercontroller* player = playercontroller::instance.get();
    // Requires respondstoInput too, so auto-fire adds no shots while the controller is not taking
    // input.
    if (player && player->respondstoInput && enemyInCrosshair()) state.buttons.insert("Fire1");
}

}  // namespace rotline
