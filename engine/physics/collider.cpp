/*
 * Puts a component's shape into the Bullet world and takes it out again. On entry the shape either
 * joins the active Rigidbody of the same object or gets a collision object of its own, held in
 * own_ and tracked by the physics world. Leaving undoes whichever was done, and inWorld_ turns a
 * repeated entry or exit into a no-op. Changes to a live collider go through rebuild, which leaves
 * and enters again.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_collider.h"

namespace eng {

Collider::Collider() = default;

Collider::~Collider() { leaveWorld(); }

PhysicsWorld& Collider::physics() const { return World::current().service<PhysicsWorld>(); }

// The offset is multiplied on the right, so the centre turns with the object.
btTransform Collider::pose() const { return btTransform(toBt(transform().rotation()), toBt(transform().position())) * offset(); }

Rigidbody* Collider::attachedRigidbody() const { return body_; }

void Collider::onEnable() { enterWorld(); }

void Collider::onDisable() { leaveWorld(); }

// Triggers and colliders that are always alone keep their own collision object even beside an
// active Rigidbody.
bool Collider::partOfBody() const {
    if (isTrigger || alwaysAlone()) return false;
    Rigidbody* body = object().getComponent<Rigidbody>();
    return body && body->isActiveAndEnabled();
}

btTransform Collider::offset() const {
    return btTransform(btQuaternion::getIdentity(), toBt(scale(center, transform().lossyScale())));
}

void Collider::enterWorld() {
    if (inWorld_) return;
    shape_ = makeShape(transform().lossyScale());
    // inWorld_ is still false here, so a later leaveWorld has nothing to undo and the next rebuild
    // tries again.
    if (!shape_) return;
    shape_->setUserPointer(this);
    inWorld_ = true;
    if (partOfBody()) {
        body_ = object().getComponent<Rigidbody>();
        body_->rebuild();
        return;
    }
    own_ = std::make_unique<btCollisionObject>();
    own_->setCollisionShape(shape_.get());
    // A Rigidbody that is present but not taking this shape, because it is disabled or this is a
    // trigger, still marks the collider as one that moves: kinematic rather than static, and never
    // put to sleep.
    bool moves = alwaysAlone() || object().getComponent<Rigidbody>();
    int flags = moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    own_->setCollisionFlags(flags);
    if (moves) own_->setActivationState(DISABLE_DEACTIVATION);
    syncedPosition_ = transform().position();
    syncedRotation_ = transform().rotation();
    own_->setWorldTransform(pose());
    physics().add(*own_, object().layer);
    physics().track(*this);
}

void Collider::leaveWorld() {
    if (!inWorld_) return;
    inWorld_ = false;
    // The collision object leaves the world before it is destroyed, and the shape it points to is
    // freed last.
    if (own_) {
        physics().untrack(*this);
        physics().remove(*own_);
        own_.reset();
    }
    if (Rigidbody* body = body_) {
        body_ = nullptr;
        body->rebuild();
    }
    shape_.reset();
}

void Collider::rebuild() {
    // A disabled collider needs nothing now: onEnable builds the shape from the values current at
    // that time.
    if (!isActiveAndEnabled()) return;
    leaveWorld();
    enterWorld();
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger) return;
    isTrigger = trigger;
    rebuild();
}

Bounds Collider::bounds() const {
    // Outside the world there is no shape to measure, so the box is a single point at the object's
    // position.
    if (!inWorld_) return {transform().position(), transform().position()};
    btTransform world = own_ ? own_->getWorldTransform() : body_->body_->getWorldTransform() * offset();
    btVector3 lo, hi;
    shape_->getAabb(world, lo, hi);
    return {fromBt(lo), fromBt(hi)};
}

void Collider::appendTriangles(TriangleSoup& out) const {
    const Transform& t = transform();
    appendLocalTriangles(out, [&t](Vec3 local) { return t.transformPoint(local); });
}

void Collider::reportBadShape(const std::string& why) const {
    logError("physics: [" + object().path() + "] " + type().name + " " + why + "; it has no shape");
}

// Compares exact types, so a class derived from one of these does not match, and a new collider
// class has to be added here.
bool isColliderType(const TypeInfo& type) {
    return type.type == typeid(BoxCollider) || type.type == typeid(SphereCollider) || type.type == typeid(CapsuleCollider) ||
           type.type == typeid(MeshCollider) || type.type == typeid(TerrainCollider) || type.type == typeid(CharacterController);
}

}  // namespace eng
