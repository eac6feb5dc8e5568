#pragma once
// A triangle mesh for static level geometry (not for moving bodies).
#include <vector>

#include "engine/physics/collider.h"

class btTriangleMesh;

namespace eng {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three indices into `vertices` each
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

    static void describe(Describe<MeshCollider>& d) {
        describeCollider(d.field("vertices", &MeshCollider::vertices).field("triangles", &MeshCollider::triangles));
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    void appendLocalTriangles(TriangleSoup& out, const ToWorld& toWorld) const override;

private:
    // Why the mesh cannot make a shape, or "".
    std::string problem() const;
    mutable std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace eng
