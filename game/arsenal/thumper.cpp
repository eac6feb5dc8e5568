/*
 * Reloads a two-barrel gun barrel by barrel and makes the shells in the breech match the rounds
 * loaded. reload chooses clip, sound and sequence by whether the gun is empty. The sequence then
 * calls loadBarrel between timed waits to move rounds from the reserve, and beforeFrame reads the
 * resulting currentammo to show the shells.
 */
#include "game/arsenal/thumper.h"

#include <algorithm>

namespace rotline {

std::string Thumper::missingReference() {
    std::string missing = genericShooter::missingReference();
    if (!missing.empty()) return missing;
    const std::pair<const eng::Ref<eng::Transform>*, const char*> parts[] = {
        {&muzzleLeft, "muzzleLeft"},           {&muzzleRight, "muzzleRight"},
        {&muzzlesmokeleft, "muzzlesmokeleft"}, {&muzzlesmokeright, "muzzlesmokeright"},
        {&clipShellLeft, "clipShellLeft"},     {&clipShellRight, "clipShellRight"}};
    for (auto [part, name] : parts)
        if (!*part) return name;
    if (getComponent<eng::Animation>()->length(reload2Anim.name) <= 0) return "reload2Anim";
    return "";
}

void Thumper::beforeFrame() {
    genericShooter::beforeFrame();
    clipShellRight->object().setActive(currentammo >= 1);
    clipShellLeft->object().setActive(currentammo >= 2);
}

void Thumper::reload() {
    if (!mayReload()) return;
    ejectSpent();
    const bool empty = currentammo == 0;
    playOn(*myAudioSource, empty ? reloadSound : reload2Sound);
    playClip(empty ? reloadAnim : reload2Anim, ReloadSpeed);
    startSequence(empty ? fullReload() : singleReload());
}

// Half the clip per barrel, and only what the reserve has and the gun can take.
void Thumper::loadBarrel() {
    // With clipSize 2, 5 in reserve and none loaded this is min(1, 5, 2) = 1. A negative reserve
    // gives a negative minimum, which the next line turns away.
    const int rounds = std::min({clipSize / 2, ammo, clipSize - currentammo});
    if (rounds <= 0) return;
    currentammo += rounds;
    ammo -= rounds;
    inventory->UpdateCurrentWeaponAmmo(ammo);
}

eng::Sequence Thumper::fullReload() {
    beginReload();
    co_await eng::wait(1);
    loadBarrel();
    co_await eng::wait(0.4f);
    // If the reserve held a single round, the first call took it and this one changes nothing.
    loadBarrel();
    co_await eng::wait(0.6f);
    endReload();
}

eng::Sequence Thumper::singleReload() {
    beginReload();
    co_await eng::wait(1);
    loadBarrel();
    co_await eng::wait(1);
    endReload();
}

}  // namespace rotline
