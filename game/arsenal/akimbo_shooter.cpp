/*
 * Fires two guns in turn out of one shared ammo count. fire() picks the side from fireleft,
 * gathers that side's parts in a Gun for fireGun(), and flips the flag once the shot is done. With
 * fireleft false at the start the order is gun 1, gun 2, gun 1.
 */
#include "game/arsenal/akimbo_shooter.h"

#include "game/progress/run_stats.h"

namespace rotline {

std::string akimboShooter::missingReference() {
    std::string missing = genericShooter::missingReference();
    if (!missing.empty()) return missing;
    const std::pair<const eng::Ref<eng::Transform>*, const char*> parts[] = {
        {&muzzle1, "muzzle1"},     {&muzzle2, "muzzle2"},           {&shellPos1, "shellPos1"},
        {&shellPos2, "shellPos2"}, {&muzzlesmoke1, "muzzlesmoke1"}, {&muzzlesmoke2, "muzzlesmoke2"}};
    for (auto [part, name] : parts)
        if (!*part) return name;
    if (!fireAudioSource1) return "fireAudioSource1";
    if (!fireAudioSource2) return "fireAudioSource2";
    eng::Animation& clips = *getComponent<eng::Animation>();
    // A clip whose length is 0 counts as missing, even if a name was set for it.
    for (auto [clip, name] : {std::pair{&fireAnim1, "fireAnim1"}, std::pair{&fireAnim2, "fireAnim2"}})
        if (clips.length(clip->name) <= 0) return name;
    return "";
}

void akimboShooter::fire() {
    if (broken() || clipPlaying()) return;
    kick();
    cameracontroller->dorecoil(recoil);
    if (!fireleft) fireGun({muzzle1, muzzlesmoke1, fireAudioSource1, fireAnim1, shellPos1});
    else fireGun({muzzle2, muzzlesmoke2, fireAudioSource2, fireAnim2, shellPos2});
    fireleft = !fireleft;
    // Comes after the shot, so currentammo already lacks the round just fired.
    refillDecision();
}

void akimboShooter::fireGun(const Gun& gun) {
    puff(gun.smoke);
    startSequence(muzzleFlash(gun.muzzle));
    fireRays(gun.muzzle, projectilecount);
    gun.sound->clip = fireSound;
    gun.sound->play();
    playClip(gun.clip, fireAnimSpeed);
    // One round per shot, however many rays projectilecount asked for.
    currentammo -= 1;
    RunStats::shotFired();
    startSequence(shellOut(shellejectdelay, gun.shellPos));
}

}  // namespace rotline
