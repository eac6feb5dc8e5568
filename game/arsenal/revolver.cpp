/*
 * Reloads a six-chamber weapon one cartridge at a time and keeps the visible cartridges in step.
 * roundByRound() runs as a sequence over many frames, while beforeFrame() redraws the cylinder
 * from bulletactivator. That count is apart from currentammo, so firing does not empty a chamber
 * on screen. loadingOrder() and insertClip() must list the chambers in the same order.
 */
#include "game/arsenal/revolver.h"

namespace rotline {

// Entry i is the cartridge shown once bulletactivator exceeds i: a count of 2 shows bullet5 and
// bullet6.
std::array<const eng::Ref<eng::Transform>*, 6> revolver::loadingOrder() const {
    return {&bullet5, &bullet6, &bullet3, &bullet4, &bullet2, &bullet1};
}

// `loaded` is the count before the insert, 0 to 5: at 2 the clip is reloadB3Anim, matching the
// third entry of loadingOrder(). at() throws for 6.
const eng::ClipRef& revolver::insertClip(int loaded) const {
    const std::array<const eng::ClipRef*, 6> clips = {&reloadB5Anim, &reloadB6Anim, &reloadB3Anim,
                                                      &reloadB4Anim, &reloadB2Anim, &reloadB1Anim};
    return *clips.at(static_cast<std::size_t>(loaded));
}

std::string revolver::missingReference() {
    std::string missing = genericShooter::missingReference();
    if (!missing.empty()) return missing;
    const std::array<const eng::Ref<eng::Transform>*, 6> cylinder = {&bullet1, &bullet2, &bullet3, &bullet4, &bullet5, &bullet6};
    for (std::size_t i = 0; i < cylinder.size(); ++i)
        if (!*cylinder[i]) return "bullet" + std::to_string(i + 1);
    // Only six cartridges can be shown, so a larger starting load is reported here.
    if (currentammo > 6) return "cartridge for each of its " + std::to_string(currentammo) + " rounds";
    eng::Animation& clips = *getComponent<eng::Animation>();
    if (clips.length(toreloadAnim.name) <= 0) return "toreloadAnim";
    if (clips.length(reloadlastAnim.name) <= 0) return "reloadlastAnim";
    for (int loaded = 0; loaded < 6; ++loaded)
        if (clips.length(insertClip(loaded).name) <= 0) return "reloadB" + std::to_string(6 - loaded) + "Anim";
    return "";
}

void revolver::onStart() {
    genericShooter::onStart();
    bulletactivator = currentammo;  // a full cylinder when first drawn
}

// Spent cases stay in their chambers until the reload throws them out.
void revolver::beforeFrame() {
    genericShooter::beforeFrame();
    auto order = loadingOrder();
    for (int i = 0; i < 6; ++i) (*order.at(static_cast<std::size_t>(i)))->object().setActive(i < bulletactivator);
}

void revolver::reload() {
    if (!mayReload()) return;
    startSequence(roundByRound());
}

eng::Sequence revolver::roundByRound() {
    beginReload();
    playOn(*myAudioSource, toreloadSound);
    playClip(toreloadAnim, reloadspeed);
    const float opening = clipLength(toreloadAnim);
    co_await eng::wait(0.6f * opening);
    ejectSpent();
    // Until now the spent cases still counted. With 2 rounds left of 6, the count falls from 6 to
    // 2 and four cartridges vanish.
    bulletactivator = currentammo;
    co_await eng::wait(0.4f * opening);
    while (currentammo < clipSize && ammo >= 1) {
        playClip(insertClip(bulletactivator), reloadspeed);
        playOn(*myAudioSource, reloadonceSound);
        // Raised before the wait, so the cartridge is visible during its insert clip; the round
        // itself counts only after it.
        bulletactivator += 1;
        co_await eng::wait(kInsertSeconds);
        ammo -= 1;
        currentammo += 1;
        inventory->UpdateCurrentWeaponAmmo(ammo);
    }
    playOn(*myAudioSource, reloadlastSound);
    playClip(reloadlastAnim);
    co_await eng::wait(clipLength(reloadlastAnim));
    endReload();
}

}  // namespace rotline
