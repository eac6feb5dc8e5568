#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {
btVector3 axisFactor(int bits, int x, int y, int z) {
    return {bits & x ? 0.0f : 1.0f, bits & y ? 0.0f : 1.0f, bits & z ? 0.0f : 1.0f};
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() = default;

PhysicsWorld& Rigidbody::physics() const { return World::current().service<PhysicsWorld>(); }

void Rigidbody::onEnable() {
    motion_ = std::make_unique<btDefaultMotionState>();
    compound_ = std::make_unique<btCompoundShape>();
    empty_ = std::make_unique<btEmptyShape>();
    body_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, motion_.get(), empty_.get()));
    body_->setUserPointer(this);
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    syncedPosition_ = transform().position();
    syncedRotation_ = transform().rotation();
    btTransform start(toBt(syncedRotation_), toBt(syncedPosition_));
    motion_->setWorldTransform(start);
    body_->setWorldTransform(start);
    physics().track(*this);
    // Solid colliders standing alone on this object now belong to the body.
    for (Collider* c : object().getComponents<Collider>())
        if (c->inWorld() && c->partOfBody() && !c->body_) c->rebuild();
    rebuild();
}

void Rigidbody::onDisable() {
    if (!body_) return;
    physics().untrack(*this);
    if (body_->isInWorld()) physics().remove(*body_);
    std::vector<Collider*> parts;
    for (Collider* c : object().getComponents<Collider>())
        if (c->body_ == this) parts.push_back(c);
    body_.reset();
    compound_.reset();
    for (Collider* c : parts) {
        c->body_ = nullptr;
        c->rebuild();
    }
}

void Rigidbody::rebuild() {
    if (!body_) return;
    const bool wasIn = body_->isInWorld();
    if (wasIn) physics().remove(*body_);
    while (compound_->getNumChildShapes() > 0) compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    for (Collider* c : object().getComponents<Collider>())
        if (c->body_ == this && c->inWorld_) compound_->addChildShape(c->offset(), c->shape_.get());
    body_->setCollisionShape(compound_->getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(compound_.get()) : empty_.get());
    applySettings();
    // A kinematic body without a shape touches nothing and no query finds it (a ragdoll's
    // bone before the fall): kept out, it costs the broadphase nothing.
    if (isKinematic && compound_->getNumChildShapes() == 0) {
        physics().refile(*this);
        return;
    }
    if (!wasIn) {
        // Out, it did not follow its transform: it comes in where that is now.
        syncedPosition_ = transform().position();
        syncedRotation_ = transform().rotation();
        btTransform pose(toBt(syncedRotation_), toBt(syncedPosition_));
        motion_->setWorldTransform(pose);
        body_->setWorldTransform(pose);
        body_->setInterpolationWorldTransform(pose);
    }
    physics().add(*body_, object().layer);
    physics().refile(*this);
}

void Rigidbody::applySettings() {
    const bool letGo = applied_.isKinematic && !isKinematic;
    applied_ = settings();
    // Bullet infers a kinematic body's speed from its moves by hand; a ragdoll bone
    // driven by an animation would fly off with it, so a body let go starts at rest.
    if (letGo) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    float m = isKinematic ? 0.0f : std::max(mass, 1e-4f);
    btVector3 inertia(1, 1, 1);
    if (m > 0 && compound_->getNumChildShapes() > 0) body_->getCollisionShape()->calculateLocalInertia(m, inertia);
    if (m > 0 && compound_->getNumChildShapes() == 0) inertia *= m;
    body_->setMassProps(m, m > 0 ? inertia : btVector3(0, 0, 0));
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(isKinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    // Forced: Bullet keeps DISABLE_DEACTIVATION against a plain set, so a body let go from
    // kinematic (a ragdoll bone) would never fall asleep.
    body_->forceActivationState(isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // Drag is a fraction of speed lost per second; Bullet wants the same as 1 - e^-drag.
    body_->setDamping(1.0f - std::exp(-std::max(drag, 0.0f)), 1.0f - std::exp(-std::max(angularDrag, 0.0f)));
    body_->setGravity(useGravity ? toBt(physics().gravity()) : btVector3(0, 0, 0));
    body_->setLinearFactor(axisFactor(constraints, FreezePositionX, FreezePositionY, FreezePositionZ));
    body_->setAngularFactor(axisFactor(constraints, FreezeRotationX, FreezeRotationY, FreezeRotationZ));
    body_->updateInertiaTensor();
}

bool Rigidbody::refuse(Vec3 v, const char* what) const {
    if (v.finite()) return false;
    logError(std::string("physics: [") + object().path() + "] refused a " + what + " that is not a finite number");
    return true;
}

Vec3 Rigidbody::velocity() const { return body_ ? fromBt(body_->getLinearVelocity()) : Vec3{}; }

void Rigidbody::setVelocity(Vec3 v) {
    if (!body_ || refuse(v, "velocity")) return;
    body_->setLinearVelocity(toBt(v) * body_->getLinearFactor());
    if (!isKinematic && v.sqrLength() > 0) body_->activate();
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? fromBt(body_->getAngularVelocity()) * kRadToDeg : Vec3{}; }

void Rigidbody::setAngularVelocity(Vec3 v) {
    if (!body_ || refuse(v, "angular velocity")) return;
    body_->setAngularVelocity(toBt(v * kDegToRad) * body_->getAngularFactor());
    if (!isKinematic && v.sqrLength() > 0) body_->activate();
}

void Rigidbody::applyForce(Vec3 force, ForceMode mode) {
    if (!body_ || isKinematic || refuse(force, "force")) return;
    btVector3 f = toBt(force);
    float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * m); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(f * m); break;
    }
    body_->activate();
}

void Rigidbody::applyTorque(Vec3 torque, ForceMode mode) {
    if (!body_ || isKinematic || refuse(torque, "torque")) return;
    btVector3 t = toBt(torque);
    // Acceleration and velocity change ignore the inertia: scale by it back.
    btVector3 inertia = body_->getLocalInertia();
    btVector3 scaled = t * inertia;
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Acceleration: body_->applyTorque(scaled); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body_->applyTorqueImpulse(scaled); break;
    }
    body_->activate();
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) { applyForce(force, mode); }

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) { applyForce(transform().transformDirection(force), mode); }

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) { applyTorque(torque, mode); }

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) { applyTorque(transform().transformDirection(torque), mode); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (!body_ || isKinematic || refuse(force, "force") || refuse(position, "force position")) return;
    applyForce(force, mode);
    Vec3 arm = position - fromBt(body_->getWorldTransform().getOrigin());
    applyTorque(cross(arm, force), mode);
}

void Rigidbody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
    if (!body_ || refuse(centre, "explosion centre") || refuse(Vec3{force, radius, upwardsModifier}, "explosion")) return;
    Vec3 position = fromBt(body_->getWorldTransform().getOrigin());
    float dist = distance(position, centre);
    if (radius > 0 && dist > radius) return;
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    Vec3 from = centre - Vec3::up() * upwardsModifier;
    Vec3 dir = (position - from).normalized();
    if (dir.sqrLength() == 0) dir = Vec3::up();
    applyForce(dir * (force * falloff), mode);
}

bool Rigidbody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::sleep() {
    if (body_ && !isKinematic) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (body_ && !isKinematic) body_->activate(true);
}

void Rigidbody::syncIn(PhysicsWorld& world) {
    if (Settings now = settings(); !(now == applied_)) {
        if (now.isKinematic != applied_.isKinematic) rebuild();
        else applySettings();
    }
    velocityBeforeStep_ = velocity();
    if (!body_->isInWorld()) return;
    Vec3 p = transform().position();
    Quat q = transform().rotation();
    if (p == syncedPosition_ && q == syncedRotation_) return;
    if (refuse(p, "position") || refuse({q.x, q.y, q.z + q.w}, "rotation")) {
        // Back to where the simulation had it, so the bad value goes no further.
        transform().setPosition(syncedPosition_);
        transform().setRotation(syncedRotation_);
        return;
    }
    syncedPosition_ = p;
    syncedRotation_ = q;
    btTransform t(toBt(q), toBt(p));
    motion_->setWorldTransform(t);
    // A kinematic body takes the pose from its motion state in the step, which refreshes its bounds.
    if (isKinematic) return;
    // Moved by hand: the body jumps there.
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    body_->activate();
    world.bullet().updateSingleAabb(body_.get());
}

void Rigidbody::syncOut() {
    if (isKinematic || !body_->isActive()) return;
    const btTransform& t = body_->getWorldTransform();
    syncedPosition_ = fromBt(t.getOrigin());
    syncedRotation_ = fromBt(t.getRotation());
    transform().setPosition(syncedPosition_);
    transform().setRotation(syncedRotation_);
    // Read back, so rounding in the parent's frame does not look like a move by hand.
    syncedPosition_ = transform().position();
    syncedRotation_ = transform().rotation();
}

}  // namespace eng
