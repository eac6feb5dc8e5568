#include "game/arsenal/thrown.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/scene/instantiate.h"

namespace rotline {

void arrow::onStart() {
    body_ = getComponent<eng::Rigidbody>();
    startSequence(flightLimit());
}

eng::Sequence arrow::flightLimit() {
    co_await eng::wait(kFlightLimit);
    if (!stuck_) eng::World::current().destroy(object());
}

void arrow::onFrame() {
    if (body_) body_->addRelativeForce({0, 0, speed});
}

void arrow::onContact(const eng::Contact& contact) {
    if (stuck_ || !contact.collider) return;
    stuck_ = true;
    const eng::Vec3 point = contact.points.empty() ? transform().position() : contact.points.front().point;
    const eng::Vec3 forward = transform().forward();
    eng::Transform& hit = contact.collider->transform();
    transform().setParent(&hit, true);
    transform().setPosition(point);
    if (contact.rigidbody) contact.rigidbody->addForceAtPosition(forward * 100.f, point);
    hit.object().sendMessageUpwards("Damage", damage, eng::Receiver::Optional);
    // Stuck, the arrow is part of what it hit: without a body of its own, and without its
    // colliders, which would otherwise stand in the way of the one carrying it.
    eng::World& world = eng::World::current();
    if (body_) world.destroy(*body_);
    body_ = {};
    for (eng::Collider* collider : object().getComponents<eng::Collider>()) world.destroy(*collider);
}

void molotovcocktail::onStart() { startSequence(flightLimit()); }

eng::Sequence molotovcocktail::flightLimit() {
    co_await eng::wait(kFlightLimit);
    if (!broken_) eng::World::current().destroy(object());
}

void molotovcocktail::onContact(const eng::Contact&) { explode(); }

void molotovcocktail::explode() {
    if (broken_) return;
    broken_ = true;
    // The fire stands on the ground whichever way the bottle tumbled: it keeps only its heading.
    eng::Vec3 heading = transform().forward();
    heading.y = 0;
    const eng::Quat upright = heading.length() > 1e-3f ? eng::Quat::lookRotation(heading) : eng::Quat::identity();
    eng::instantiate(explosion, transform().position(), upright);
    eng::instantiate(brokenmodel, transform().position(), transform().rotation());
    eng::World::current().destroy(object());
}

eng::Sequence remotebomb::detonation() {
    co_await eng::wait(waitdetonate);
    if (exploded_) co_return;
    exploded_ = true;
    eng::instantiate(explosion, transform().position(), transform().rotation());
    eng::World::current().destroy(object());
}

}  // namespace rotline
