/*
 * Launches a grenade from the rifle: ThrowGrenade() plays sound and clip and takes one from the
 * count at once, while release() makes the grenade after throwdelay.
 */
#include "game/arsenal/auto_shooter.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"

namespace rotline {

std::string AutoShooter::missingReference() {
    std::string missing = genericShooter::missingReference();
    if (missing.empty() && getComponent<eng::Animation>()->length(throwAnim.name) <= 0) return "throwAnim";
    return missing;
}

void AutoShooter::ThrowGrenade() {
    if (broken() || inventory->grenade < 1) return;
    playVaried(*myAudioSource, throwSound);
    playClip(throwAnim);
    inventory->grenade -= 1;  // this level's count; the saved one is left alone
    startSequence(release());
}

eng::Sequence AutoShooter::release() {
    co_await eng::wait(throwdelay);
    // Worked out after the wait, so the grenade leaves from where the rifle is by then.
    eng::Vec3 from = transform().position() + transform().transformDirection({-0.12f, 0.14f, 0.6f});
    eng::Ref<eng::SceneObject> thrown = &eng::instantiate(grenade, from, transform().rotation());
    co_await eng::nextFrame();
    // The grenade may be gone after the frame's wait.
    if (!thrown) co_return;
    // A throwforce of 400 pushes 400 forward and 100 up, in the body's own axes.
    if (auto* body = thrown->getComponent<eng::Rigidbody>()) body->addRelativeForce({0, 0.25f * throwforce, throwforce});
}

}  // namespace rotline
