/*
 * Bakes level triangles into one block of Detour navmesh data and computes a key for that bake.
 * The triangles become voxels, then regions, contours, polygons and a height detail mesh, which
 * Detour packs into bytes. Each stage reads the buffers the one before filled, so the order is
 * fixed, and a failure at any checked step ends the bake with empty data and a reason.
 */
#include "engine/nav/nav_bake.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

namespace eng {

namespace {

constexpr std::uint64_t kFormat = 1;  // bump when the bake's output changes for the same input

// Mixes in one byte at a time, so the result depends on the order of the calls as well as on their
// content.
struct Hasher {
    std::uint64_t value = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void all(const std::vector<T>& v) {
        // The length goes in first so that neighbouring lists cannot run together: {a, b} then {c}
        // feeds different bytes from {a} then {b, c}.
        std::uint64_t n = v.size();
        bytes(&n, sizeof n);
        bytes(v.data(), v.size() * sizeof(T));
    }
};

// Recast's working buffers, freed however the bake ends.
struct Work {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* mesh = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~Work() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
        rcFreePolyMeshDetail(detail);
    }
};

void rasterize(rcContext& ctx, const TriangleSoup& soup, bool walkable, float slope, int climb, rcHeightfield& hf) {
    int nv = static_cast<int>(soup.vertices.size() / 3), nt = static_cast<int>(soup.triangleCount());
    if (nt == 0) return;
    // Every triangle starts as not walkable, and marking changes only those within the slope
    // limit. Obstacles skip the marking, so they fill space in the heightfield without offering a
    // surface.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
    if (walkable) rcMarkWalkableTriangles(&ctx, slope, soup.vertices.data(), nv, soup.triangles.data(), nt, areas.data());
    rcRasterizeTriangles(&ctx, soup.vertices.data(), nv, soup.triangles.data(), areas.data(), nt, hf, climb);
}

// Widens the box and never shrinks it, so the caller must start with lo at +infinity and hi at
// -infinity. An empty soup leaves the box as it was.
void grow(float* lo, float* hi, const TriangleSoup& soup) {
    for (std::size_t i = 0; i + 2 < soup.vertices.size(); i += 3)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], soup.vertices[i + a]);
            hi[a] = std::max(hi[a], soup.vertices[i + a]);
        }
}

}  // namespace

std::uint64_t NavInput::hash(const NavBuildSettings& settings) const {
    Hasher h;
    h.bytes(&kFormat, sizeof kFormat);
    // Goes by the fields table, so a setting missing there would not change the key, and
    // reordering the table changes the keys.
    for (const auto& [name, field] : NavBuildSettings::fields) h.bytes(&(settings.*field), sizeof(float));
    h.all(ground.vertices);
    h.all(ground.triangles);
    h.all(obstacles.vertices);
    h.all(obstacles.triangles);
    return h.value;
}

NavBakeResult bakeNavMesh(const NavInput& input, const NavBuildSettings& s, const std::function<void(float)>& progress) {
    auto report = [&](float f) {
        if (progress) progress(f);
    };
    // The data pointer is never null, even on failure: it points to an empty vector, so callers
    // can test its size without a null check.
    auto empty = [](std::string why) {
        return NavBakeResult{std::make_shared<const std::vector<unsigned char>>(), std::move(why)};
    };
    if (input.ground.triangleCount() == 0) return empty("there are no triangles to walk on");
    // Written as !(v > 0) so that NaN fails too. The cell sizes are divisors below.
    for (float v : {s.agentRadius, s.agentHeight, s.cellSize, s.cellHeight})
        if (!(v > 0) || !std::isfinite(v)) return empty("the agent's size and the cell size must be above zero");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so voxels never make the agent smaller or
    // more able than asked. With cells of 0.3 a radius of 0.5 is 1.67 cells and becomes 2; with a
    // cell height of 0.2 a climb of 0.5 is 2.5 and becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea);
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea);
    // Detour's own limit per polygon; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    // Sampling finer than about a cell is switched off: with cells of 0.3 the limit is 0.27, so
    // 0.2 becomes 0 and the default 1.8 stays.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * cfg.cs ? 0 : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    for (int a = 0; a < 3; ++a) {
        cfg.bmin[a] = INFINITY;
        cfg.bmax[a] = -INFINITY;
    }
    grow(cfg.bmin, cfg.bmax, input.ground);
    // Obstacles count towards the bounds as well, so a tall wall is not cut off at the height of
    // the ground.
    grow(cfg.bmin, cfg.bmax, input.obstacles);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Work w;
    if (!rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return empty("the level is too large for the cell size");
    rasterize(ctx, input.ground, true, cfg.walkableSlopeAngle, cfg.walkableClimb, *w.solid);
    rasterize(ctx, input.obstacles, false, cfg.walkableSlopeAngle, cfg.walkableClimb, *w.solid);
    report(0.3f);
    // This filter can make spans walkable again, such as a kerb within climbing height, and would
    // undo the ledge filter's work. It has to run before that one.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);
    // The chain stops at the first failure. Erosion comes before the distance field and regions so
    // that both see the area already pulled back from walls by the agent's radius.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.compact) || !rcBuildDistanceField(&ctx, *w.compact) ||
        !rcBuildRegions(&ctx, *w.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return empty("Recast could not build regions");
    report(0.6f);
    if (!rcBuildContours(&ctx, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.contours) ||
        !rcBuildPolyMesh(&ctx, *w.contours, cfg.maxVertsPerPoly, *w.mesh) ||
        !rcBuildPolyMeshDetail(&ctx, *w.mesh, *w.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *w.detail))
        return empty("Recast could not build polygons");
    if (w.mesh->npolys == 0) return empty("no surface is walkable for this agent");
    report(0.8f);
    for (int i = 0; i < w.mesh->npolys; ++i) {
        // Detour's default query filter skips polygons whose flags are 0, so each gets a bit. All
        // share area 0, as the bake knows one kind of ground.
        w.mesh->flags[i] = 1;
        w.mesh->areas[i] = 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = w.mesh->verts;
    params.vertCount = w.mesh->nverts;
    params.polys = w.mesh->polys;
    params.polyAreas = w.mesh->areas;
    params.polyFlags = w.mesh->flags;
    params.polyCount = w.mesh->npolys;
    params.nvp = w.mesh->nvp;
    params.detailMeshes = w.detail->meshes;
    params.detailVerts = w.detail->verts;
    params.detailVertsCount = w.detail->nverts;
    params.detailTris = w.detail->tris;
    params.detailTriCount = w.detail->ntris;
    // These three are in metres, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, w.mesh->bmin);
    rcVcopy(params.bmax, w.mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return empty("Detour could not store the polygons");
    // Detour allocated the block, so it is copied into a vector and given back through dtFree, not
    // delete.
    auto blob = std::make_shared<const std::vector<unsigned char>>(data, data + size);
    dtFree(data);
    report(1);
    return {blob, ""};
}

}  // namespace eng
