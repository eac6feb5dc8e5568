/*
 * Moves things in four small ways: sway from the turn of `root`, a push on bodies the controller
 * hits, an eased turn to face `target`, and a delayed destruction. Both eased turns clamp their
 * slerp weight to 0..1, so a long frame cannot overshoot.
 */
#include "game/arsenal/motion.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"

namespace rotline {
namespace {

// The shortest turn from `current` to `target`, in (-180, 180].
float signedAngle(float current, float target) {
    // From 350 to 10 the remainder is -340, which becomes 20; from 10 to 350 it is 340, which
    // becomes -20.
    float delta = std::fmod(target - current, 360.0f);
    if (delta < 0) delta += 360;
    return delta > 180 ? delta - 360 : delta;
}

}  // namespace

void gunsway::onStart() {
    const eng::Vec3 angles = root->eulerAngles();
    // Seeded here so that the first frame does not measure a turn from zero.
    oldX = angles.x;
    oldY = angles.y;
}

void gunsway::onFrame() {
    const eng::Vec3 angles = root->eulerAngles();
    // Old minus new over a negative divisor: a turn of +10 degrees gives 0.1, used below as a
    // quaternion component, not as an angle.
    x = signedAngle(angles.x, oldX) / -100;
    y = signedAngle(angles.y, oldY) / -150;
    const eng::Quat current = transform().localRotation();
    const eng::Quat target{x, y, current.z, current.w};
    transform().setLocalRotation(eng::Quat::slerp(current, target, eng::clamp01(eng::Time::deltaTime() * speed)));
    oldY = angles.y;
    oldX = angles.x;
}

void pushbodies::onControllerHit(const eng::ControllerHit& hit) {
    eng::Rigidbody* body = hit.rigidbody.get();
    if (!body || body->isKinematic || hit.moveDirection.y < kSteepestPush) return;
    // Replaces the body's velocity outright, and with y at 0 any rise or fall it had is lost.
    body->setVelocity(eng::Vec3{hit.moveDirection.x, 0, hit.moveDirection.z} * pushPower);
}

void smoothLookAt::onLateFrame() {
    const eng::Quat look = eng::Quat::lookRotation(target->position() - transform().position());
    transform().setRotation(eng::Quat::slerp(transform().rotation(), look, eng::clamp01(eng::Time::deltaTime() * damping)));
}

void waitAndDestroy::onStart() { eng::World::current().destroy(object(), waitTime); }

}  // namespace rotline
