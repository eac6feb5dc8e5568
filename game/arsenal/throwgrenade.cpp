#include "game/arsenal/throwgrenade.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "game/arsenal/weaponselector.h"
#include "game/progress/preferences.h"

namespace rotline {

eng::Ref<throwgrenade> throwgrenade::instance;

void throwgrenade::describe(eng::Describe<throwgrenade>& d) {
    d.field("throwforce", &throwgrenade::throwforce)
        .field("ejectdelay", &throwgrenade::ejectdelay)
        .field("lastLaunch", &throwgrenade::lastLaunch)
        .field("projectile", &throwgrenade::projectile)
        .field("throwSound", &throwgrenade::throwSound)
        .field("myAudioSource", &throwgrenade::myAudioSource)
        .field("player", &throwgrenade::player)
        .field("inventory", &throwgrenade::inventory)
        .field("myanimation", &throwgrenade::myanimation)
        .op("throwstuff", &throwgrenade::throwstuff)
        .op("OnAgain", &throwgrenade::OnAgain);
}

void throwgrenade::onCreate() {
    instance = this;
    myanimation = getComponent<eng::Animation>();
}

// The count drops when the throw starts, so a quick second request finds it spent.
void throwgrenade::throwstuff() {
    if (!inventory) inventory = player->getComponent<weaponselector>();
    if (myanimation->isPlaying()) return;
    if (inventory->grenade <= 0) return;
    inventory->grenade -= 1;
    // Picked-up grenades are not in the saved count, so throwing one must not take it below 0.
    Preferences& prefs = Preferences::Instance();
    prefs.Bomb(std::max(0, Preferences::Sum(prefs.Bomb(), -1, "bomb")));
    startSequence(release(ejectdelay));
    myAudioSource->clip = throwSound;
    myAudioSource->pitch = 0.9f + 0.1f * eng::Random::current().value();
    myAudioSource->play();
    myanimation->play("throwAnim");
}

eng::Sequence throwgrenade::release(float delay) {
    co_await eng::wait(delay);
    eng::SceneObject& thrown = eng::instantiate(projectile, transform().position(), transform().rotation());
    eng::Ref<eng::Rigidbody> body = thrown.getComponent<eng::Rigidbody>();
    // The body joins the simulation in the next step; a push before that would be lost.
    co_await eng::nextFrame();
    if (body) body->addRelativeForce({0, throwforce * 0.25f, throwforce});
}

void throwgrenade::OnAgain() { inventory->comeBack(); }

}  // namespace rotline
