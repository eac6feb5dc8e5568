/*
 * Fires three kinds of gun: two spawn a projectile at the pose of `projectilePos`, the third casts
 * rays through a hit-scan component. genericShooter::onCreate() fetches that component once, and
 * fireRays() depends on it.
 */
#include "engine/scene/instantiate.h"
#include "game/arsenal/generic_shooter.h"
#include "game/arsenal/pulser.h"
#include "game/arsenal/slugger.h"
#include "game/arsenal/weaponselector.h"
#include "game/player/playercontroller.h"
#include "game/progress/preferences.h"

namespace rotline {

void slugger::discharge() { eng::instantiate(projectile, projectilePos->position(), projectilePos->rotation()); }

void pulser::discharge() { eng::instantiate(projectile, projectilePos->position(), projectilePos->rotation()); }

void pulser::fireWhenEmpty() {
    playOn(*myAudioSource, emptySound);
    inventory->PickAmmo(0, 200);
    // Set, not added: whatever the reserve held before, it is 200 from here on.
    ammo = 200;
    Preferences::Instance().AddCash(-playercontrol->ReloadCashPrice);
    canreload = true;
}

void genericShooter::onCreate() {
    ShellFirearm::onCreate();
    // A broken gun stops here, because `rayfirer` may be the very reference that is missing and
    // the next line goes through it.
    if (broken()) return;
    weaponfirer = rayfirer->getComponent<raycastfire>();
    playercontrol->GunForce = force;
}

std::string genericShooter::missingReference() {
    if (!rayfirer || !rayfirer->getComponent<raycastfire>()) return "rayfirer";
    return ShellFirearm::missingReference();
}

void genericShooter::fireRays(const eng::Ref<eng::Transform>& from, int count) {
    weaponfirer->currentmuzzle = from;
    for (int i = 0; i < count; ++i) weaponfirer->firebullet();
}

}  // namespace rotline
