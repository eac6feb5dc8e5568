/*
 * Flattens boxes, meshes and heightfields into one growing triangle list. Each append function
 * puts local points through toWorld and hands them to TriangleSoup::append, which adds to what is
 * there, so several shapes can share one soup.
 */
#include "engine/physics/shape_geometry.h"

namespace eng {

void TriangleSoup::append(Vec3 a, Vec3 b, Vec3 c) {
    // Counts vertices, not floats: after one triangle there are 9 floats, so the next base is 3.
    // Corners are never shared between triangles.
    int base = static_cast<int>(vertices.size() / 3);
    for (Vec3 v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void appendBox(TriangleSoup& out, const ToWorld& toWorld, Vec3 center, Vec3 size) {
    Vec3 h = size * 0.5f;
    // Bits 0, 1 and 2 of the index pick the positive side on x, y and z: corner 6 is (-x, +y, +z).
    auto corner = [&](int i) { return toWorld(center + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z}); };
    // Each face as two triangles wound clockwise seen from outside (+y up is 2,3,7,6).
    static constexpr int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        out.append(corner(f[0]), corner(f[1]), corner(f[2]));
        out.append(corner(f[0]), corner(f[2]), corner(f[3]));
    }
}

void appendMesh(TriangleSoup& out, const ToWorld& toWorld, const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
    // One or two leftover indices are ignored; an index outside the vertices throws from at().
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        out.append(toWorld(vertices.at(triangles[i])), toWorld(vertices.at(triangles[i + 1])),
                   toWorld(vertices.at(triangles[i + 2])));
}

void appendHeightfield(TriangleSoup& out, const ToWorld& toWorld, int resolution, Vec3 size, const std::vector<float>& heights) {
    // A single sample would make the spacing below divide by zero.
    if (resolution < 2) return;
    float dx = size.x / static_cast<float>(resolution - 1), dz = size.z / static_cast<float>(resolution - 1);
    auto at = [&](int x, int z) { return toWorld({x * dx, heights.at(static_cast<std::size_t>(z * resolution + x)), z * dz}); };
    for (int z = 0; z + 1 < resolution; ++z)
        for (int x = 0; x + 1 < resolution; ++x) {
            // Both triangles share the diagonal from (x, z) to (x + 1, z + 1) and wind like the
            // box's top face.
            out.append(at(x, z), at(x, z + 1), at(x + 1, z + 1));
            out.append(at(x, z), at(x + 1, z + 1), at(x + 1, z));
        }
}

}  // namespace eng
