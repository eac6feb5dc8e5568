/*
 * Swings a melee weapon: fire() starts a random sound and strike clip at once, and a sequence
 * lands the blow later through the hit-scan component. That component is found in onCreate() and
 * given this weapon's numbers in readied(), which has to run before a blow for them to count. The
 * bat and the torch differ in their clips, their carrying and, for the torch, an idle clip that
 * its trigger step must manage.
 */
#include "game/arsenal/swing_weapons.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace rotline {
namespace {

template <class T>
const T& pick(const std::vector<T>& from) {
    // at() throws on an empty list, which is why the missingReference() checks reject empty sounds
    // and strike clips.
    return from.at(static_cast<std::size_t>(eng::Random::current().range(0, static_cast<int>(from.size()))));
}

}  // namespace

void SwingWeapon::onCreate() {
    HandWeapon::onCreate();
    // rayfirer may be unset on a broken weapon, so it is followed only after the check.
    if (!broken()) weaponfirer = rayfirer->getComponent<raycastfire>();
}

std::string SwingWeapon::missingReference() {
    if (!rayfirer || !rayfirer->getComponent<raycastfire>()) return "rayfirer";
    if (fireSounds.empty()) return "fireSounds";
    return HandWeapon::missingReference();
}

void SwingWeapon::readied() {
    HandWeapon::readied();
    // These are copies: changing a field here later has no effect on the ray until readied() runs
    // again.
    weaponfirer->inaccuracy = inaccuracy;
    weaponfirer->damage = damage;
    weaponfirer->range = range;
    weaponfirer->force = force;
    weaponfirer->projectilecount = 1;
}

void SwingWeapon::fire() {
    if (broken() || clipPlaying()) return;
    fireAudioSource->clip = pick(fireSounds);
    fireAudioSource->pitch = 0.98f + 0.1f * eng::Random::current().value();
    fireAudioSource->play();
    playClip(pick(strikeClips()), fireAnimSpeed);
    startSequence(strike());
}

eng::Sequence SwingWeapon::strike() {
    co_await eng::wait(kStrikeDelay);
    weaponfirer->fireMelee();
}

std::string baseballbat::missingReference() {
    if (fireAnimsA.empty()) return "fireAnimsA";
    return SwingWeapon::missingReference();
}

void baseballbat::pose() {
    // Only putting the bat away stops a swing; running does not.
    canfire = !retract;
    carry(5 * eng::Time::deltaTime());
}

std::string flashlight::missingReference() {
    if (fireAnims.empty()) return "fireAnims";
    if (!getComponent<eng::Animation>() || getComponent<eng::Animation>()->length(idleAnim.name) <= 0) return "idleAnim";
    return SwingWeapon::missingReference();
}

void flashlight::pose() { carry(2 * speed * eng::Time::deltaTime()); }

bool flashlight::mayThrowGrenade() { return myanimation->isPlaying(idleAnim.name) && inventory->grenade >= 1; }

// A held button swings at once; a stick pushed past a tenth swings only from the idle
// clip, so a swing under way is not cut into.
void flashlight::triggerStep() {
    const eng::Input& input = eng::Input::current();
    if (input.button("Fire1") || (input.axis("Fire1") > 0.1f && myanimation->isPlaying(idleAnim.name))) {
        // The idle clip has to stop first, because fire() does nothing while clipPlaying() holds.
        myanimation->stop(idleAnim.name);
        fire();
    } else if (!clipPlaying()) {
        // The speed is set on the clip's state, which may be absent, before the fade brings it in.
        if (eng::AnimationState* idle = myanimation->state(idleAnim.name)) idle->speed = idleAnimSpeed;
        myanimation->crossFade(idleAnim.name);
    }
}

}  // namespace rotline
