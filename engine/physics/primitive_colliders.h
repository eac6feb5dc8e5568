#pragma once
// Box, sphere and capsule colliders. Sizes are in the object's own units and scale with it.
#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    static constexpr Vec3 kDefaultSize = Vec3::one();
    Vec3 size = kDefaultSize;
    void setSize(Vec3 s);

    static void describe(Describe<BoxCollider>& d) { describeCollider(d.field("size", &BoxCollider::size)); }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    void appendLocalTriangles(TriangleSoup& out, const ToWorld& toWorld) const override;
};

class SphereCollider : public Collider {
public:
    static constexpr float kDefaultRadius = 0.5f;
    float radius = kDefaultRadius;
    void setRadius(float r);

    static void describe(Describe<SphereCollider>& d) { describeCollider(d.field("radius", &SphereCollider::radius)); }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    void appendLocalTriangles(TriangleSoup& out, const ToWorld& toWorld) const override;
};

// Upright along the object's y axis; `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    static constexpr float kDefaultRadius = 0.5f;
    static constexpr float kDefaultHeight = 2;
    float radius = kDefaultRadius;
    float height = kDefaultHeight;
    void setSize(float radius, float height);

    static void describe(Describe<CapsuleCollider>& d) {
        describeCollider(d.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height));
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    void appendLocalTriangles(TriangleSoup& out, const ToWorld& toWorld) const override;
};

// The upright capsule shape shared by capsule colliders and character controllers;
// null when the sizes cannot make one.
std::unique_ptr<btCollisionShape> makeCapsuleShape(float radius, float height);

}  // namespace eng
