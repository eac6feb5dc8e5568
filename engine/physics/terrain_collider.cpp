/*
 * Builds a Bullet heightfield from a square grid of heights, and answers height queries from the
 * same grid without Bullet. problem() guards shape building, triangle output and sampling alike,
 * so the code after it can rely on at least two samples a side and a full set of finite heights.
 * The grid starts at the object's corner and runs row by row along x, then z.
 */
#include "engine/physics/terrain_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"

namespace eng {

namespace {
// Bullet centres a heightfield on its bounds; ours starts at the corner.
class CornerHeightfield : public btCompoundShape {
public:
    // The compound holds only a raw pointer to its child, so field_ keeps the heightfield alive as
    // long as the wrapper.
    CornerHeightfield(std::unique_ptr<btHeightfieldTerrainShape> field, const btVector3& shift)
        : btCompoundShape(false), field_(std::move(field)) {
        addChildShape(btTransform(btQuaternion::getIdentity(), shift), field_.get());
    }

private:
    std::unique_ptr<btHeightfieldTerrainShape> field_;
};
}  // namespace

void TerrainCollider::setHeights(int r, std::vector<float> h) {
    resolution = r;
    heights = std::move(h);
    rebuild();
}

std::string TerrainCollider::problem() const {
    if (resolution < 2) return "has fewer than 2 samples a side, so no triangles";
    if (heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution))
        return "has " + std::to_string(heights.size()) + " heights, not resolution × resolution";
    // Written as !(size > 0) so that NaN fails as well. size.y isn't tested because heights are
    // used as they are, not multiplied by it.
    if (!(size.x > 0) || !(size.z > 0) || !std::isfinite(size.x) || !std::isfinite(size.z))
        return "has a size that is not above zero";
    for (float v : heights)
        if (!std::isfinite(v)) return "has a height that is not a finite number";
    return "";
}

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape(Vec3 s) const {
    if (std::string why = problem(); !why.empty()) {
        reportBadShape(why);
        return nullptr;
    }
    // Bullet reads the samples through the pointer it is given and makes no copy, so they live in
    // a member that outlasts this call.
    samples_ = heights;
    auto [lo, hi] = std::minmax_element(samples_.begin(), samples_.end());
    // Gives flat ground some thickness: heights all at 0 get the range 0 to 0.001.
    float low = *lo, high = std::max(*hi, *lo + 1e-3f);
    auto field =
        std::make_unique<btHeightfieldTerrainShape>(resolution, resolution, samples_.data(), 1.0f, low, high, 1, PHY_FLOAT, true);
    float dx = size.x / static_cast<float>(resolution - 1), dz = size.z / static_cast<float>(resolution - 1);
    field->setLocalScaling(btVector3(dx * s.x, s.y, dz * s.z));
    // Moves the centred field so its first sample sits at the local corner. With size.x 100,
    // heights from 2 to 6 and scale 1, the shift is 50 along x and 4 up.
    btVector3 shift(size.x * 0.5f * s.x, (low + high) * 0.5f * s.y, size.z * 0.5f * s.z);
    return std::make_unique<CornerHeightfield>(std::move(field), shift);
}

void TerrainCollider::appendLocalTriangles(TriangleSoup& out, const ToWorld& toWorld) const {
    if (problem().empty()) appendHeightfield(out, toWorld, resolution, size, heights);
}

// Returns a world height; points outside the grid take the nearest edge's height, and unusable
// data gives the object's own y.
float TerrainCollider::sampleHeight(Vec3 worldPoint) const {
    Vec3 origin = transform().position();
    if (!problem().empty()) return origin.y;
    Vec3 s = transform().lossyScale();
    float fx = std::clamp((worldPoint.x - origin.x) / (size.x * s.x), 0.0f, 1.0f) * static_cast<float>(resolution - 1);
    float fz = std::clamp((worldPoint.z - origin.z) / (size.z * s.z), 0.0f, 1.0f) * static_cast<float>(resolution - 1);
    // Keeps x + 1 and z + 1 on the grid at the far edge: with resolution 5, fx = 4 gives cell 3
    // and tx = 1.
    int x = std::min(static_cast<int>(fx), resolution - 2), z = std::min(static_cast<int>(fz), resolution - 2);
    float tx = fx - static_cast<float>(x), tz = fz - static_cast<float>(z);
    // The same split as the shape (edges flipped) and the bake: from (x, z) to (x + 1, z + 1).
    float h00 = height(x, z), h11 = height(x + 1, z + 1);
    // Walks two edges of the triangle holding the point. With h00 = 0, height(x, z + 1) = 2, h11 =
    // 4, tz = 0.75 and tx = 0.25, h is 1.5 + 0.5 = 2.
    float h = tz > tx ? h00 + (height(x, z + 1) - h00) * tz + (h11 - height(x, z + 1)) * tx
                      : h00 + (height(x + 1, z) - h00) * tx + (h11 - height(x + 1, z)) * tz;
    return origin.y + h * s.y;
}

}  // namespace eng
