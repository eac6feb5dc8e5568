#pragma once
// Recast over level triangles into Detour navmesh data. Thread-safe: it touches
// nothing but its arguments, so scene loads run it on their worker.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_build_settings.h"
#include "engine/physics/shape_geometry.h"

namespace eng {

// What a bake reads: surfaces that may be walked where their slope allows, and
// obstacles that block but are never walked on (their tops make no islands).
struct NavInput {
    TriangleSoup ground;
    TriangleSoup obstacles;
    std::uint64_t hash(const NavBuildSettings& settings) const;
};

using NavMeshData = std::shared_ptr<const std::vector<unsigned char>>;

struct NavBakeResult {
    NavMeshData data;   // empty navmesh when there was nothing to walk on
    std::string error;  // why there is nothing, or ""
};

NavBakeResult bakeNavMesh(const NavInput& input, const NavBuildSettings& settings,
                          const std::function<void(float)>& progress = {});

}  // namespace eng
