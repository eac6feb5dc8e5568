/*
 * Fires a rocket by hiding the loaded model and spawning a projectile at projectilePos, then
 * starts the reload itself once the tube is empty.
 */
#include "game/arsenal/rpg.h"

#include "engine/render/particle_system.h"
#include "engine/scene/instantiate.h"

namespace rotline {

std::string RPG::missingReference() {
    std::string missing = Firearm::missingReference();
    if (!missing.empty()) return missing;
    // discharge() uses both references without a check of its own.
    if (!projectilePos) return "projectilePos";
    if (!rocket) return "rocket";
    return "";
}

void RPG::emitSmoke() {
    // Smoke is optional: without the transform or its particle system nothing is emitted.
    if (auto* smoke = muzzlesmoke ? muzzlesmoke->getComponent<eng::ParticleSystem>() : nullptr) smoke->emit(6);
}

void RPG::fire() {
    if (broken() || clipPlaying()) return;
    kick();
    cameracontroller->dorecoil(recoil);
    releaseShot(fireAnimSpeed);
    if (currentammo < 1) reload();
}

void RPG::discharge() {
    rocket->object().setActive(false);
    eng::instantiate(projectile, projectilePos->position(), projectilePos->rotation());
}

}  // namespace rotline
