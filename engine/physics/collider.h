#pragma once
// A collider puts a shape of its object into the physics world. On an object with a
// rigid body the solid colliders become parts of that body; otherwise, and always for
// triggers, each one is a collision object of its own that follows the transform.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/describe.h"
#include "engine/physics/shape_geometry.h"

class btCollisionShape;
class btCollisionObject;
class btTransform;

namespace eng {

class Rigidbody;
class PhysicsWorld;

struct Bounds {
    Vec3 min, max;
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center;

    // The body this collider is part of, if any.
    Rigidbody* attachedRigidbody() const;
    bool inWorld() const { return inWorld_; }
    // World-space bounds of the shape as the world last saw it; zero size when not in it.
    Bounds bounds() const;
    void setTrigger(bool trigger);
    // World-space triangles for the navmesh bake.
    void appendTriangles(TriangleSoup& out) const;
    // The same through `toWorld`, for a collider read outside any object.
    void appendTriangles(TriangleSoup& out, const ToWorld& toWorld) const { appendLocalTriangles(out, toWorld); }

    void onEnable() override;
    void onDisable() override;

    template <class C>
    static void describeCollider(Describe<C>& d) {
        d.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
    }

protected:
    // Null, after an error line naming the object, when the size makes no shape.
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
    virtual void appendLocalTriangles(TriangleSoup& out, const ToWorld& toWorld) const = 0;
    // Character controllers are never part of a body.
    virtual bool alwaysAlone() const { return false; }
    // Where the shape stands in the world when alone.
    virtual btTransform pose() const;
    // Subclasses call this when a size changes at run time.
    void rebuild();
    void reportBadShape(const std::string& why) const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;

    void enterWorld();
    void leaveWorld();
    bool partOfBody() const;
    btTransform offset() const;  // from the object's origin, scaled
    PhysicsWorld& physics() const;

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> own_;  // when standing alone
    Rigidbody* body_ = nullptr;               // when part of a body
    bool inWorld_ = false;
    Vec3 syncedPosition_;
    Quat syncedRotation_;
};

// Whether a component of `type` is a collider, before one is built.
bool isColliderType(const TypeInfo& type);

}  // namespace eng
