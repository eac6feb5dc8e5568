#pragma once
// A heightfield terrain: `resolution` × `resolution` heights in metres, row by row
// along z, spanning size.x by size.z from the object's position (its corner).
#include <vector>

#include "engine/physics/collider.h"

namespace eng {

class TerrainCollider : public Collider {
public:
    int resolution = 0;
    static constexpr Vec3 kDefaultSize{10, 0, 10};
    Vec3 size = kDefaultSize;  // y is not read: heights are absolute
    std::vector<float> heights;
    void setHeights(int resolution, std::vector<float> heights);

    // World height of the surface under a world point; points off the terrain take its edge.
    float sampleHeight(Vec3 worldPoint) const;

    static void describe(Describe<TerrainCollider>& d) {
        describeCollider(d.field("resolution", &TerrainCollider::resolution)
                             .field("size", &TerrainCollider::size)
                             .field("heights", &TerrainCollider::heights));
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    void appendLocalTriangles(TriangleSoup& out, const ToWorld& toWorld) const override;

private:
    std::string problem() const;
    float height(int x, int z) const { return heights[static_cast<std::size_t>(z * resolution + x)]; }
    mutable std::vector<float> samples_;  // Bullet reads the heights in place
};

}  // namespace eng
