/*
 * Owns the navmesh being walked on and drives the crowd over it. While a scene loads, its surfaces
 * are baked into a table keyed by object path; each surface claims its entry when enabled, and
 * activating it rebuilds mesh, query and crowd from that data. Replacing them takes all agents out
 * of the old crowd and lets them join the new one. Each frame, agents due for an update are
 * grouped by the time they have to make up, and the crowd is stepped once per group. The prepared
 * table is shared between threads and has its own lock.
 */
#include "engine/nav/navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>

#include "engine/core/detail_focus.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_scene_geometry.h"
#include "engine/scene/scene_manager.h"

namespace eng {

namespace {
constexpr float kBakeWeight = 4;
constexpr int kQueryNodes = 2048;
constexpr float kMaxAgentRadius = 1;
// A longer route is cut to its first 256 polygons and then handled like any partial corridor.
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxPathCorners = 64;
}  // namespace

dtObstacleAvoidanceParams crowdAvoidance() {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    // Tries the centre and 2 rings of 5 directions, 11 velocities, in a single pass.
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    return p;
}

// Detour allocates these with its own allocator, so they must go back through its own free
// functions and not through delete.
void Navigation::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void Navigation::MeshDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void Navigation::MeshDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

Navigation::Navigation(World& world) : world_(world) {
    world.service<SceneManager>().addLoadStep(
        kBakeWeight, [this](const SceneNodes& nodes, const LoadSource& source, const std::function<void(float)>& report) {
            prepare(nodes, source, report);
        });
}

Navigation::~Navigation() = default;

Navigation& Navigation::current() { return World::current().service<Navigation>(); }

NavMeshData Navigation::bake(const NavInput& input, const NavBuildSettings& settings, const std::string& name,
                             const std::function<void(float)>& progress) {
    // The settings are part of the key, so changing one leads to a new bake of the same geometry.
    std::uint64_t key = input.hash(settings);
    if (auto cached = cache_.find(key)) return *cached;
    NavBakeResult result = bakeNavMesh(input, settings, progress);
    if (!result.error.empty()) logError("nav: [" + name + "] " + result.error + "; its navmesh is empty");
    // A failed bake is stored like a good one, so its error is logged here and not on a later hit.
    cache_.store(key, result.data);
    return result.data;
}

// On the loader's worker: touches only the cache and the prepared table.
void Navigation::prepare(const SceneNodes& nodes, const LoadSource& source, const std::function<void(float)>& report) {
    std::vector<SurfaceToBake> surfaces = surfacesIn(nodes, source);
    std::map<std::string, NavMeshData> baked;
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        float n = static_cast<float>(surfaces.size());
        // With two surfaces, the second half baked reports (1 + 0.5) / 2 = 0.75.
        baked[surfaces[i].path] = bake(surfaces[i].input, surfaces[i].settings, surfaces[i].path,
                                       [&](float f) { report((static_cast<float>(i) + f) / n); });
    }
    // A cache hit reports no progress of its own, so the end is reported here.
    report(1);
    // Taken only for the swap, so the main thread does not wait for a bake. Entries of an earlier
    // load that nobody claimed are dropped.
    std::lock_guard lock(preparedMutex_);
    prepared_ = std::move(baked);
}

NavMeshData Navigation::takePrepared(const std::string& path) {
    std::lock_guard lock(preparedMutex_);
    auto it = prepared_.find(path);
    if (it == prepared_.end()) return nullptr;
    NavMeshData data = it->second;
    prepared_.erase(it);
    return data;
}

void Navigation::activate(NavMeshSurface& surface, const NavMeshData& data) {
    enabled_.emplace_back(&surface, data);
    load(&surface, data);
}

void Navigation::deactivate(NavMeshSurface& surface) {
    // Has to be noted before the erase, which changes what the last entry is.
    bool walked = !enabled_.empty() && enabled_.back().first == &surface;
    // Also clears out entries whose surface no longer exists.
    std::erase_if(enabled_, [&](const auto& e) { return e.first == &surface || !e.first; });
    // Some other surface went, so the loaded mesh and its agents stay untouched.
    if (!walked) return;
    if (enabled_.empty()) load(nullptr, nullptr);
    else load(enabled_.back().first.get(), enabled_.back().second);
}

void Navigation::load(NavMeshSurface* surface, const NavMeshData& data) {
    // Agents give up their slots while the old crowd still exists; an index kept past this point
    // would refer to a slot in the wrong crowd.
    for (NavMeshAgent* a : agents_) a->leave();
    // Crowd and query hold pointers to the mesh, so it goes last.
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    if (!data || data->empty()) return;
    // Detour writes its links into the tile data and, with DT_TILE_FREE_DATA, frees it through
    // dtFree. The shared cached bytes must therefore be copied, into memory from dtAlloc.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data->size()), DT_ALLOC_PERM));
    std::memcpy(copy, data->data(), data->size());
    mesh_.reset(dtAllocNavMesh());
    if (dtStatusFailed(mesh_->init(copy, static_cast<int>(data->size()), DT_TILE_FREE_DATA))) {
        // A failed init does not take the data over, so it is still ours to free.
        dtFree(copy);
        mesh_.reset();
        logError("nav: [" + surface->object().path() + "] has navmesh data Detour cannot read; its navmesh is empty");
        return;
    }
    query_.reset(dtAllocNavMeshQuery());
    query_->init(mesh_.get(), kQueryNodes);
    crowd_.reset(dtAllocCrowd());
    crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_.get());
    dtObstacleAvoidanceParams params = crowdAvoidance();
    // Agents use slot 0 because crowdParams leaves their obstacleAvoidanceType at zero.
    crowd_->setObstacleAvoidanceParams(0, &params);
    // Includes agents enabled before there was a navmesh; any too far from this one log an error
    // and stay out.
    for (NavMeshAgent* a : agents_) a->join();
}

int Navigation::polygonCount() const {
    if (!mesh_) return 0;
    int count = 0;
    // The const reference is needed: on a non-const mesh, getTile(int) picks Detour's private
    // overload and does not compile.
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = m.getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

bool Navigation::samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    // Written as a negation so that a NaN distance is refused too.
    if (!query_ || !source.finite() || !(maxDistance > 0)) return false;
    dtQueryFilter filter;
    const float centre[3] = {source.x, source.y, source.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter, &ref, nearest)) || !ref) return false;
    Vec3 p{nearest[0], nearest[1], nearest[2]};
    float d = distance(p, source);
    // The search box reaches further at its corners than along its axes: for a distance of 2, up
    // to 3.46.
    if (d > maxDistance) return false;
    hit = {true, p, d};
    return true;
}

bool Navigation::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, float snap) const {
    corners.clear();
    if (!query_ || !from.finite() || !to.finite() || !(snap > 0)) return false;
    dtQueryFilter filter;
    const float extents[3] = {snap, snap, snap};
    // Puts one end on the navmesh; a reference of 0 means nothing was within the box.
    auto put = [&](Vec3 p, dtPolyRef& ref, float(&on)[3]) {
        const float centre[3] = {p.x, p.y, p.z};
        return dtStatusSucceed(query_->findNearestPoly(centre, extents, &filter, &ref, on)) && ref;
    };
    dtPolyRef start = 0, end = 0;
    float a[3], b[3];
    if (!put(from, start, a) || !put(to, end, b)) return false;
    dtPolyRef polygons[kMaxPathPolygons];
    int polygonCount = 0;
    if (dtStatusFailed(query_->findPath(start, end, a, b, &filter, polygons, &polygonCount, kMaxPathPolygons)) ||
        polygonCount == 0)
        return false;
    // A partial corridor ends on its last polygon: walk to the point of it nearest the goal.
    float goal[3] = {b[0], b[1], b[2]};
    // b lies on a polygon the corridor never reached, so the goal is moved onto the last one it
    // did.
    if (polygons[polygonCount - 1] != end) query_->closestPointOnPoly(polygons[polygonCount - 1], b, goal, nullptr);
    float points[kMaxPathCorners * 3];
    int count = 0;
    // Pulls the corridor of polygons tight into corner points.
    if (dtStatusFailed(
            query_->findStraightPath(a, goal, polygons, polygonCount, points, nullptr, nullptr, &count, kMaxPathCorners)))
        return false;
    for (int i = 0; i < count; ++i) corners.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
    return !corners.empty();
}

void Navigation::add(NavMeshAgent& agent) {
    // Listed even if joining fails, so the next load tries it again.
    agents_.push_back(&agent);
    agent.join();
}

void Navigation::remove(NavMeshAgent& agent) {
    agent.leave();
    std::erase(agents_, &agent);
}

// One step of the crowd for `movers` alone: the others stand where they are this step,
// still there to be kept clear of.
void Navigation::updateOnly(const std::vector<NavMeshAgent*>& movers, float dt) {
    std::vector<dtCrowdAgent*> resting;
    for (NavMeshAgent* a : agents_)
        if (a->index_ >= 0 && !a->moving_)
            if (dtCrowdAgent* ag = crowd_->getEditableAgent(a->index_); ag->state == DT_CROWDAGENT_STATE_WALKING) {
                // Detour moves only walking agents but still counts the others as neighbours, so
                // this holds the agent in place without giving up its slot.
                ag->state = DT_CROWDAGENT_STATE_INVALID;
                resting.push_back(ag);
            }
    crowd_->update(dt, nullptr);
    // Restores just those changed above; agents in another state, such as crossing an off-mesh
    // link, keep it.
    for (dtCrowdAgent* ag : resting) ag->state = DT_CROWDAGENT_STATE_WALKING;
    for (NavMeshAgent* a : movers) a->afterCrowd(dt);
}

void Navigation::beforeFrame() {
    float dt = Time::deltaTime();
    if (!crowd_ || dt <= 0) return;
    ++frame_;
    // Comes before the grouping because a hand-moved agent may change or lose its slot here.
    for (NavMeshAgent* a : agents_) a->beforeCrowd();
    const DetailFocus& focus = world_.service<DetailFocus>();
    auto updatesNow = [&](const NavMeshAgent& agent) {
        const float* at = crowd_->getAgent(agent.index_)->npos;
        return focus.due({at[0], at[1], at[2]}, frame_, static_cast<std::uint64_t>(agent.index_));
    };
    // The agents that move this frame, by the frames of time each has to make up.
    std::map<int, std::vector<NavMeshAgent*>> movers;
    std::size_t inCrowd = 0;
    for (NavMeshAgent* a : agents_) {
        if (a->index_ < 0) continue;
        ++inCrowd;
        // An agent that rested 3 frames lands in group 4 and, at 1/60 s a frame, moves by one step
        // of 4/60 s.
        if (updatesNow(*a)) movers[a->restedFrames_ + 1].push_back(a);
        else ++a->restedFrames_;
    }
    for (const auto& [frames, group] : movers) agentSteps_ += group.size();
    // Everyone moves by the same time, so one plain update does and nobody has to be held still.
    if (movers.size() == 1 && movers.begin()->second.size() == inCrowd) {
        float step = dt * static_cast<float>(movers.begin()->first);
        crowd_->update(step, nullptr);
        // Agents without a slot are in this list too; afterCrowd returns at once for them.
        for (NavMeshAgent* a : agents_) a->afterCrowd(step);
        return;
    }
    for (auto& [frames, group] : movers) {
        for (NavMeshAgent* a : group) a->moving_ = true;
        updateOnly(group, dt * static_cast<float>(frames));
        // Cleared before the next group, for which these agents must count as resting.
        for (NavMeshAgent* a : group) a->moving_ = false;
    }
}

bool NavMesh::samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance) {
    return Navigation::current().samplePosition(source, hit, maxDistance);
}

bool NavMesh::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, float snap) {
    return Navigation::current().findPath(from, to, corners, snap);
}

}  // namespace eng
