/*
 * Turns box, sphere and capsule sizes into Bullet shapes and, apart from that, into bounding-box
 * triangles for the bake. The setters store new sizes and call rebuild(), while makeShape() reads
 * the stored sizes, applies the scale it is given and returns null after reporting sizes it can't
 * use. The triangle methods pass unscaled sizes on, leaving placement to toWorld.
 */
#include "engine/physics/primitive_colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"

namespace eng {

namespace {
bool positive(float v) { return std::isfinite(v) && v > 0; }
float largest(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

std::unique_ptr<btCollisionShape> makeCapsuleShape(float radius, float height) {
    if (!positive(radius) || !positive(height)) return nullptr;
    // Bullet's capsule height runs between the cap centres, so both caps come off: radius 0.5 and
    // height 2 leave 1. A height below the diameter clamps to 0, which leaves a sphere.
    return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius));
}

void BoxCollider::setSize(Vec3 s) {
    size = s;
    rebuild();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 s) const {
    Vec3 half = scale(size, s) * 0.5f;
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    // The raw size is tested too, because fabs above would turn a negative size into a valid one.
    // Testing half catches a zero scale, while a mirrored scale of -1 passes.
    if (!positive(size.x) || !positive(size.y) || !positive(size.z) || !positive(half.x) || !positive(half.y) ||
        !positive(half.z)) {
        reportBadShape("has a size that is not above zero");
        return nullptr;
    }
    return std::make_unique<btBoxShape>(toBt(half));
}

void BoxCollider::appendLocalTriangles(TriangleSoup& out, const ToWorld& toWorld) const { appendBox(out, toWorld, center, size); }

void SphereCollider::setRadius(float r) {
    radius = r;
    rebuild();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 s) const {
    if (!positive(radius) || !positive(largest(s))) {
        reportBadShape("has a radius that is not above zero");
        return nullptr;
    }
    // A sphere can't stretch, so the largest axis wins: radius 0.5 under scale (1, 2, 3) becomes
    // 1.5.
    return std::make_unique<btSphereShape>(radius * largest(s));
}

void SphereCollider::appendLocalTriangles(TriangleSoup& out, const ToWorld& toWorld) const {
    appendBox(out, toWorld, center, Vec3::one() * (2 * radius));
}

void CapsuleCollider::setSize(float r, float h) {
    radius = r;
    height = h;
    rebuild();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 s) const {
    // The wider horizontal axis sets the radius and y alone the height: scale (2, 3, 1) turns 0.5
    // by 2 into 1 by 6.
    float across = std::max(std::fabs(s.x), std::fabs(s.z));
    auto shape = makeCapsuleShape(radius * across, height * std::fabs(s.y));
    if (!shape) reportBadShape("has a radius or height that is not above zero");
    return shape;
}

void CapsuleCollider::appendLocalTriangles(TriangleSoup& out, const ToWorld& toWorld) const {
    appendBox(out, toWorld, center, {2 * radius, std::max(height, 2 * radius), 2 * radius});
}

}  // namespace eng
