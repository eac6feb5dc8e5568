#pragma once
// What a navmesh is baked from: the solid colliders without a body under a surface's
// object. Read either from live objects, or from a scene's nodes on the loader's
// worker, where no live object may be built; both give the same triangles (the
// shipped levels are checked so).
#include <string>
#include <vector>

#include "engine/nav/nav_bake.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/scene_nodes.h"

namespace eng {

class SceneObject;

struct SurfaceToBake {
    std::string path;  // of the surface's object, "/Level1"
    NavBuildSettings settings;
    LayerMask obstacleLayers;
    NavInput input;
};

NavInput gatherLevel(const SceneObject& root, LayerMask obstacleLayers);
// Every NavMeshSurface among a scene's nodes, its fields and those of the colliders read
// into detached components.
std::vector<SurfaceToBake> surfacesIn(const SceneNodes& nodes, const LoadSource& source);

}  // namespace eng
