#pragma once
// The navmesh agents walk on: that of the navmesh surface enabled last (the active
// level), with its Detour query and crowd. Surfaces of a scene file are baked while
// the scene loads, on the loader's worker; every bake goes through the cache.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_cache.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtObstacleAvoidanceParams;

namespace eng {

class NavMeshAgent;
class NavMeshSurface;
struct NavInput;
struct LoadSource;
struct SceneNodes;

struct NavMeshHit {
    bool hit = false;
    Vec3 position;
    float distance = 0;
};

class Navigation : public Service {
public:
    static constexpr int kMaxAgents = 1024;

    explicit Navigation(World& world);
    ~Navigation() override;

    static Navigation& current();

    // Cached bakes also go to files there; without one they live as long as the process.
    void setCacheFolder(std::filesystem::path folder) { cache_.setFolder(std::move(folder)); }
    // From the cache when the same level was baked before; logs why a navmesh is empty.
    NavMeshData bake(const NavInput& input, const NavBuildSettings& settings, const std::string& name,
                     const std::function<void(float)>& progress = {});
    // What the scene load baked for the surface at `path`, once; null if nothing.
    NavMeshData takePrepared(const std::string& path);

    // The last surface enabled is the one walked on; when it goes, the one before it returns.
    void activate(NavMeshSurface& surface, const NavMeshData& data);
    void deactivate(NavMeshSurface& surface);
    bool hasNavMesh() const { return mesh_ != nullptr; }
    int polygonCount() const;

    // The nearest point on the navmesh within `maxDistance`, over all areas.
    bool samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance) const;
    // The corners of the shortest walk from `from` towards `to`, both first put on the navmesh
    // (each within `snap`): the start, each turn, and the end, or the reachable point nearest
    // to it when the navmesh does not join them. False, with no corners, when either end is off it.
    bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, float snap = 2) const;

    // The crowd's level of detail: agents the detail focus leaves out update every few
    // frames, with that many frames' time. Each time the crowd moved an agent, counted
    // since the start.
    std::uint64_t agentSteps() const { return agentSteps_; }

    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);
    dtCrowd* crowd() const { return crowd_.get(); }
    dtNavMeshQuery* query() const { return query_.get(); }

    void beforeFrame() override;

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
        void operator()(dtNavMeshQuery* q) const;
        void operator()(dtCrowd* c) const;
    };
    void prepare(const SceneNodes& nodes, const LoadSource& source, const std::function<void(float)>& report);
    void load(NavMeshSurface* surface, const NavMeshData& data);
    void updateOnly(const std::vector<NavMeshAgent*>& movers, float dt);

    NavCache cache_;
    std::mutex preparedMutex_;
    std::map<std::string, NavMeshData> prepared_;
    std::vector<std::pair<Ref<NavMeshSurface>, NavMeshData>> enabled_;  // the last one is walked on
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, MeshDeleter> query_;
    std::unique_ptr<dtCrowd, MeshDeleter> crowd_;
    std::vector<NavMeshAgent*> agents_;
    World& world_;
    std::uint64_t frame_ = 0;
    std::uint64_t agentSteps_ = 0;
};

// The crowd's cheapest sampling, which looks the same at zombie speeds and costs
// about a third less than its high-quality setting.
dtObstacleAvoidanceParams crowdAvoidance();

// The game's view of the running world's navmesh.
struct NavMesh {
    static bool samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance);
    static bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, float snap = 2);
};

}  // namespace eng
