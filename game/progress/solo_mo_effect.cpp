/*
 * Moves the time scale a little each frame towards bulletTimeSpeed or back to 1, as
 * bulletTimeActive says. That flag is flipped by `receive` or held for a while by the sequence
 * StartSolomo starts.
 */
#include "game/progress/solo_mo_effect.h"

#include <cmath>

namespace rotline {

void SoloMoEffect::onStart() { initialFixedTime = eng::Time::fixedDeltaTime(); }

void SoloMoEffect::onFrame() {
    if (allowBulletTime && receive) {
        // Cleared at once, so one request flips the state once and not on every frame.
        receive = false;
        bulletTimeActive = !bulletTimeActive;
    }
    float scale = eng::Time::timeScale();
    if (scale <= 0) return;  // paused: bullet time freezes where it is
    eng::Time::setFixedDeltaTime(initialFixedTime * scale);
    float maxStep = 3.0f * eng::Time::deltaTime();
    if (bulletTimeActive) {
        eng::Time::setTimeScale(eng::moveTowards(scale, bulletTimeSpeed, maxStep));
    } else if (1.0f - std::fabs(scale) <= 0.05f) {
        // Snaps the last stretch, so a scale of 0.96 goes straight to 1.
        eng::Time::setTimeScale(1);
    } else {
        eng::Time::setTimeScale(eng::moveTowards(scale, 1, maxStep));
    }
}

void SoloMoEffect::StartSolomo() { startSequence(ActivateBulletTime(time)); }

eng::Sequence SoloMoEffect::ActivateBulletTime(float duration) {
    if (bulletTimeActive) co_return;  // a running bullet time is not extended
    bulletTimeActive = true;
    double start = eng::Time::time();
    for (;;) {
        co_await eng::wait(0.1);
        // Checked after each 0.1 wait, so the end can come slightly late.
        if (eng::Time::time() > start + duration) {
            bulletTimeActive = false;
            co_return;
        }
    }
}

}  // namespace rotline
