#pragma once
// What a navmesh is baked from: the solid colliders without a body under a surface's
// object. Read either from live objects, or straight from a scene file's nodes on the
// loader's worker, where no object may be built; both give the same triangles (the
// shipped levels are checked so).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/nav/nav_bake.h"
#include "engine/physics/layer_mask.h"

namespace eng {

class SceneObject;
struct LoadSource;

struct SurfaceToBake {
    std::string path;  // of the surface's object, "/Level1"
    NavBuildSettings settings;
    LayerMask obstacleLayers;
    NavInput input;
};

NavInput gatherLevel(const SceneObject& root, LayerMask obstacleLayers);
// Every NavMeshSurface in a scene document, templates expanded from the source's folder.
std::vector<SurfaceToBake> surfacesInDocument(const nlohmann::json& document, const LoadSource& source);

}  // namespace eng
