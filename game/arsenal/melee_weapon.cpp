#include "game/arsenal/melee_weapon.h"

#include "engine/core/random.h"

namespace rotline {

// One swing at a time: the clip still playing is the swing under way.
void meleeWeapon::melee() {
    if (myanimation->isPlaying()) return;
    eng::Random& random = eng::Random::current();
    myAudioSource->clip = attackSound;
    myAudioSource->pitch = 0.9f + 0.1f * random.value();
    myAudioSource->play();
    myanimation->play(attackAnims.at(static_cast<std::size_t>(random.range(0, static_cast<int>(attackAnims.size())))).name);
    startSequence(strikeAfter(firedelay));
}

eng::Sequence meleeWeapon::strikeAfter(float delay) {
    co_await eng::wait(delay);
    // The handle throws when the fire point has no hit-scan component: an error line, not a crash.
    eng::Ref<raycastfire> firer = rayfirer->getComponent<raycastfire>();
    firer->fireMelee();
}

}  // namespace rotline
