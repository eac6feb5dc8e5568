/*
 * Shows the end of an ammunition belt on the gun and times its two reloads. beforeFrame() matches
 * the eight cartridges to the clip and picks `nextbullet`, which fire() hides on a shot and shows
 * again while the clip plays.
 */
#include "game/arsenal/machinegun.h"

namespace rotline {

std::array<eng::Ref<eng::Transform>*, 8> machinegun::belt() {
    return {&bullet1, &bullet2, &bullet3, &bullet4, &bullet5, &bullet6, &bullet7, &bullet8};
}

std::string machinegun::missingReference() {
    std::string missing = genericShooter::missingReference();
    if (!missing.empty()) return missing;
    auto cartridges = belt();
    for (std::size_t i = 0; i < cartridges.size(); ++i)
        if (!*cartridges[i]) return "bullet" + std::to_string(i + 1);
    if (getComponent<eng::Animation>()->length(reload2Anim.name) <= 0) return "reload2Anim";
    return "";
}

void machinegun::showNext(bool shown) {
    if (nextbullet) nextbullet->object().setActive(shown);
}

// The belt follows the clip; at seven it is left as it is.
void machinegun::beforeFrame() {
    genericShooter::beforeFrame();
    const int n = currentammo;
    if (n == 7) return;
    // With 3 rounds left, bullets 1 to 4 show and `nextbullet` is bullet4. At 0 none shows and it
    // is bullet1; from 8 up all show and it is empty, so showNext() does nothing.
    auto cartridges = belt();
    for (int i = 0; i < 8; ++i) {
        const int number = i + 1;
        const bool shown = n >= 8 || (n >= 1 && number <= n + 1);
        (*cartridges[static_cast<std::size_t>(i)])->object().setActive(shown);
    }
    if (n >= 8) nextbullet = {};
    else nextbullet = *cartridges[static_cast<std::size_t>(n >= 1 ? n : 0)];
}

void machinegun::fire() {
    if (broken()) return;
    if (clipPlaying()) {
        showNext(true);  // the belt feeds the next round up while the gun cycles
        return;
    }
    showNext(false);
    kick(-0.05f, 0.05f);
    cameracontroller->dorecoil(recoil);
    ejectShell();
    releaseShot(fireAnimSpeed);
    refillDecision();
}

// As many rays as the hit-scan component itself casts.
void machinegun::discharge() { fireRays(firingMuzzle(), weaponfirer->projectilecount); }

void machinegun::reload() {
    if (!mayReload()) return;
    // An empty clip with 50 in reserve takes the long reload, with 5 the short one; 1 to 6 rounds
    // in the clip take the short one whatever the reserve.
    const bool shortBelt = (currentammo >= 1 && currentammo <= 6) || ammo < 6;
    const eng::ClipRef& clip = shortBelt ? reload2Anim : reloadAnim;
    const float length = clipLength(clip);
    startSequence(reloading(length));
    // Started beside the reload from the same clip length: a 2 s clip gives 0.7 s here.
    startSequence(clipShellHidden(length * refillShare()));
    playOn(*myAudioSource, shortBelt ? reload2Sound : reloadSound);
    playClip(clip);
}

}  // namespace rotline
