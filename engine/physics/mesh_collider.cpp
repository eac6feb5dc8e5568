/*
 * Checks a triangle list and turns it into a static Bullet mesh shape, or into plain triangles for
 * the navmesh bake. Both ways ask problem() first, so neither reads vertices through a bad list.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/rigidbody.h"

namespace eng {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<Vec3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    rebuild();
}

// Returns the first fault found. The callers rely on the length and index checks when they read
// three indices at a time without looking again.
std::string MeshCollider::problem() const {
    if (triangles.empty()) return "has no triangles";
    if (triangles.size() % 3 != 0) return "has a triangle list whose length is not a multiple of 3";
    for (int i : triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return "names a vertex it does not have";
    for (Vec3 v : vertices)
        if (!v.finite()) return "has a vertex that is not a finite number";
    return "";
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 s) const {
    std::string why = problem();
    if (why.empty()) {
        const Rigidbody* body = object().getComponent<Rigidbody>();
        if (body && !body->isKinematic && !isTrigger) why = "is on a moving body, which a mesh cannot be";
    }
    if (!why.empty()) {
        reportBadShape(why);
        return nullptr;
    }
    // Bullet's shape keeps a pointer to this mesh instead of a copy, so mesh_ has to stay alive as
    // long as the shape is used.
    mesh_ = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i < triangles.size(); i += 3)
        mesh_->addTriangle(toBt(scale(vertices[triangles[i]], s)), toBt(scale(vertices[triangles[i + 1]], s)),
                           toBt(scale(vertices[triangles[i + 2]], s)));
    return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}

void MeshCollider::appendLocalTriangles(TriangleSoup& out, const ToWorld& toWorld) const {
    if (problem().empty()) appendMesh(out, toWorld, vertices, triangles);
}

}  // namespace eng
