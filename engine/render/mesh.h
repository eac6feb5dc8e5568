#pragma once
// Meshes are built from recipes named in scene files: "mesh:box", "mesh:sphere",
// "mesh:cylinder", "mesh:capsule", "mesh:plane", "mesh:quad" and
// "mesh:terrain(size=200 height=6 cells=64 seed=3)"; the round ones take segments=N.
// Sizes follow the usual unit primitives: a 1 m box, a 1 m sphere, 2 m cylinders and
// capsules of 1 m diameter, a 10 m plane, a 1 m quad facing −z.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/math.h"

namespace eng {

struct MeshKind {
    static constexpr const char* prefix = "mesh";
};
using MeshRef = AssetRef<MeshKind>;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    Vec3 center;                         // of the bounding sphere
    float radius = 0;
    bool fallback = false;          // the recipe was bad; drawn magenta
    const Mesh* coarser = nullptr;  // a round recipe with half the segments, for far away

    void computeBounds();
};

class MeshLibrary {
public:
    // The mesh of a recipe, built on first use; a bad recipe logs one error line and
    // gives a box marked as a fallback.
    static const Mesh& get(std::string_view recipe);
};

// Height of the terrain recipe at a point, so props and bodies can stand on it.
float terrainHeight(std::string_view recipe, float x, float z);

}  // namespace eng
