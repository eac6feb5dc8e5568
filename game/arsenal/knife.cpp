#include "game/arsenal/knife.h"

#include "engine/core/random.h"

namespace rotline {
namespace {

template <class T>
const T& pick(const std::vector<T>& from) {
    return from.at(static_cast<std::size_t>(eng::Random::current().range(0, static_cast<int>(from.size()))));
}

}  // namespace

void knife::onCreate() {
    followGrip();
    Firearm::onCreate();
    if (!broken()) weaponfirer = rayfirer->getComponent<raycastfire>();
}

std::string knife::missingReference() {
    if (!rayfirer || !rayfirer->getComponent<raycastfire>()) return "rayfirer";
    if (fireAnimsA.empty()) return "fireAnimsA";
    if (fireAnimsB.empty()) return "fireAnimsB";
    if (fireSounds.empty()) return "fireSounds";
    return Firearm::missingReference();
}

void knife::followGrip() {
    readyAnim = isA ? readytoA : readytoB;
    hideAnim = isA ? hideA : hideB;
}

void knife::beforeFrame() {
    if (pressed("Aim")) doswitch();
}

void knife::fire() {
    if (broken() || clipPlaying()) return;
    fireAudioSource->clip = pick(fireSounds);
    fireAudioSource->pitch = 0.98f + 0.1f * eng::Random::current().value();
    fireAudioSource->play();
    playClip(pick(isA ? fireAnimsA : fireAnimsB), fireAnimSpeed);
    startSequence(strike());
}

eng::Sequence knife::strike() {
    co_await eng::wait(kStrikeDelay);
    weaponfirer->fireMelee();
}

void knife::doswitch() {
    if (broken() || clipPlaying()) return;
    playClip(isA ? switchB : switchA);
    playOn(*myAudioSource, readySound);
    isA = !isA;
    followGrip();
}

}  // namespace rotline
