#pragma once
// World-space triangles of collider shapes, for the navmesh bake: of live colliders, and
// of those the loader's worker reads outside any object, so both bakes see the same.
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct TriangleSoup {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices each
    std::size_t triangleCount() const { return triangles.size() / 3; }
    void append(Vec3 a, Vec3 b, Vec3 c);
};

using ToWorld = std::function<Vec3(Vec3 local)>;

// A box of `size` around `center`; spheres and capsules bake as their bounding boxes.
void appendBox(TriangleSoup& out, const ToWorld& toWorld, Vec3 center, Vec3 size);
void appendMesh(TriangleSoup& out, const ToWorld& toWorld, const std::vector<Vec3>& vertices, const std::vector<int>& triangles);
// Heights row by row, `resolution` samples a side, spanning size.x by size.z from the origin.
void appendHeightfield(TriangleSoup& out, const ToWorld& toWorld, int resolution, Vec3 size, const std::vector<float>& heights);

}  // namespace eng
