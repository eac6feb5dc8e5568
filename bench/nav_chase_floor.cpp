// The floor: the chase written straight on Bullet and DetourCrowd, with the same
// level, navmesh, agents, layers and avoidance settings as ours.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <random>

#include "bench/nav_chase.h"
#include "engine/nav/navigation.h"

namespace bench {

namespace {

const ChaseScene& scene() { return ChaseScene::get(); }
// What blocks sight: the level and its obstacles, but neither other agents nor the player.
constexpr int kLevelGroups = (1 << kLevelLayer) | (1 << kObstacleLayer);

btVector3 bt(eng::Vec3 v) { return {v.x, v.y, v.z}; }

// Collects the player-layer objects that the broadphase reports for a box. Returning true keeps
// the search going; the exact distance is left to sight().
struct Sphere : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> found;
    bool process(const btBroadphaseProxy* p) override {
        if (p->m_collisionFilterGroup & (1 << kPlayerLayer)) found.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

// Rays that see every body, as ours do with a full mask, colliding or not.
struct EveryBodyRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    // The stock test needs group and mask to match both ways, and the kinematic bodies are added
    // with mask 0, so without this override rays would pass through agents and player.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
};

}  // namespace

// Member order matters: the world is built from the four members above it, and the shapes, motion
// states and bodies below it are destroyed before it. Agent i has the same index in agents, in the
// two sight lists and in the crowd.
struct FloorChase::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    btCapsuleShape capsule{scene().bodyRadius, scene().bodyCylinder};
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> agents;
    std::unique_ptr<btRigidBody> player;
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    dtQueryFilter filter;
    std::vector<float> sightInterval, nextSight;
    int frameIndex = 0;
    double time = 0;

    explicit Impl(int count) {
        // Centred at -0.5 with a half height of 0.5, so the floor's top lies at y = 0.
        addStatic({0, -0.5f, 0}, {scene().floorSize / 2, 0.5f, scene().floorSize / 2}, kLevelLayer);
        for (const ChaseBox& b : scene().boxes)
            addStatic({b.x, b.height / 2, b.z}, {b.halfX, b.height / 2, b.halfZ}, kObstacleLayer);
        const eng::NavMeshData& data = chaseNavMesh();
        // DT_TILE_FREE_DATA makes the mesh free this buffer with Detour's allocator, so it gets
        // its own copy and the shared bake stays intact.
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data->size()), DT_ALLOC_PERM));
        std::memcpy(copy, data->data(), data->size());
        mesh->init(copy, static_cast<int>(data->size()), DT_TILE_FREE_DATA);
        query->init(mesh, 2048);
        // Room for exactly count agents; a new agent takes the first free slot, which keeps crowd
        // indices equal to the order of adding.
        crowd->init(count, 1, mesh);
        dtObstacleAvoidanceParams avoidance = eng::crowdAvoidance();
        crowd->setObstacleAvoidanceParams(0, &avoidance);
        player = kinematic(scene().player(0), kPlayerLayer);
        for (const ChaseAgentPlan& plan : planAgents(scene(), count)) {
            float nearest[3];
            dtPolyRef ref = 0;
            float at[3] = {plan.spawn.x, plan.spawn.y, plan.spawn.z};
            const float wide[3] = {10, 10, 10};
            // Moves the spawn point onto the navmesh, searching 10 units each way; the crowd agent
            // and its body both start from the point found.
            query->findNearestPoly(at, wide, &filter, &ref, nearest);
            dtCrowdAgentParams p{};
            p.radius = scene().agentRadius;
            p.height = scene().agentHeight;
            p.maxAcceleration = scene().maxAcceleration;
            p.maxSpeed = scene().maxSpeed;
            p.collisionQueryRange = p.radius * 12;
            p.pathOptimizationRange = p.radius * 30;
            p.separationWeight = 2;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                            DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
            crowd->addAgent(nearest, &p);
            agents.push_back(kinematic({nearest[0], nearest[1], nearest[2]}, kAgentLayer));
            sightInterval.push_back(plan.sightInterval);
            // Zero makes every agent look on the first frame; from then on each follows its own
            // interval.
            nextSight.push_back(0);
        }
    }
    // Bodies leave the world before their owners free them, since the world outlives those
    // members. The crowd and the query point into the mesh, so it is freed last.
    ~Impl() {
        for (auto& b : agents) world.removeRigidBody(b.get());
        world.removeRigidBody(player.get());
        for (auto& b : statics) world.removeRigidBody(b.get());
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    void addStatic(eng::Vec3 at, eng::Vec3 half, int layer) {
        shapes.push_back(std::make_unique<btBoxShape>(bt(half)));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform.setOrigin(bt(at));
        statics.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(statics.back().get(), 1 << layer, -1);
    }
    // Takes the point at the feet and raises the body by bodyCentre. All these bodies share one
    // capsule, while each has a motion state of its own, through which place() moves it.
    std::unique_ptr<btRigidBody> kinematic(eng::Vec3 base, int layer) {
        btTransform t(btQuaternion::getIdentity(), bt(base) + btVector3(0, scene().bodyCentre, 0));
        motions.push_back(std::make_unique<btDefaultMotionState>(t));
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, motions.back().get(), &capsule));
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet stops reading the motion state of a sleeping kinematic body, so it must never
        // fall asleep.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), 1 << layer, 0);  // found by queries, colliding with nothing
        return body;
    }
    // Writes only the motion state; the body itself moves when the next stepSimulation reads it.
    static void place(btRigidBody& body, const float* base) {
        btTransform t(btQuaternion::getIdentity(), btVector3(base[0], base[1] + scene().bodyCentre, base[2]));
        body.getMotionState()->setWorldTransform(t);
    }
    // The order counts: targets are set before the crowd moves, bodies are placed from the crowd's
    // result, and the physics step carries them into the broadphase before any agent looks.
    void frame() {
        ++frameIndex;
        time += scene().dt;
        eng::Vec3 target = scene().player(frameIndex);
        float targetAt[3] = {target.x, target.y, target.z};
        place(*player, targetAt);
        // Retargeting is spread over the frames: with 0.2 s and a dt of 0.02 the period is 10, and
        // agent 3 asks on frames 7, 17, 27. The period must round to at least 1, as it is a
        // divisor below.
        int period = static_cast<int>(std::lround(scene().retargetSeconds / scene().dt));
        const float extents[3] = {2, 4, 2};
        for (int i = 0; i < static_cast<int>(agents.size()); ++i) {
            if ((frameIndex + i) % period != 0) continue;
            dtPolyRef ref = 0;
            float nearest[3];
            // The search can succeed and still find no polygon, leaving ref at 0; the agent then
            // keeps its earlier target.
            if (dtStatusSucceed(query->findNearestPoly(targetAt, extents, &filter, &ref, nearest)) && ref)
                crowd->requestMoveTarget(i, ref, nearest);
        }
        crowd->update(scene().dt, nullptr);
        for (int i = 0; i < static_cast<int>(agents.size()); ++i) place(*agents[i], crowd->getAgent(i)->npos);
        // Zero substeps makes Bullet advance by exactly dt in one step, without saving up time
        // between frames.
        world.stepSimulation(scene().dt, 0, scene().dt);
        for (int i = 0; i < static_cast<int>(agents.size()); ++i) {
            if (time < nextSight[i]) continue;
            nextSight[i] = static_cast<float>(time) + sightInterval[i];
            sight(crowd->getAgent(i)->npos);
        }
    }
    // Broadphase first, then distance, then one ray to the aim point: true if the first player
    // body within sightRadius has no level or obstacle in the way.
    bool sight(const float* base) {
        btVector3 eye(base[0], base[1] + scene().bodyCentre + scene().eyeAboveCentre, base[2]);
        float r = scene().sightRadius;
        Sphere sphere;
        broadphase.aabbTest(eye - btVector3(r, r, r), eye + btVector3(r, r, r), sphere);
        for (btCollisionObject* o : sphere.found) {
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
            // Clamping the eye to the body's box gives the box's nearest point: an eye at height
            // 1.5 over a box from 0 to 1 yields 1. An eye inside the box yields distance 0.
            btVector3 nearest = eye;
            nearest.setMax(lo);
            nearest.setMin(hi);
            if (nearest.distance2(eye) > r * r) continue;
            btVector3 aim = o->getWorldTransform().getOrigin() + btVector3(0, scene().aimAboveCentre, 0);
            btCollisionWorld::ClosestRayResultCallback ray(eye, aim);
            ray.m_collisionFilterMask = kLevelGroups;
            world.rayTest(eye, aim, ray);
            return !ray.hasHit();
        }
        return false;
    }
};

FloorChase::FloorChase(int agents) : impl_(std::make_unique<Impl>(agents)) {}
FloorChase::~FloorChase() = default;

void FloorChase::frame() { impl_->frame(); }

int FloorChase::castRays(int count) {
    int hits = 0;
    for (const ChaseRay& r : chaseRays(count)) {
        // The directions have unit length, so each segment is 50 m long. A ray adds at most one to
        // the count, however many bodies it crosses.
        btVector3 from = bt(r.from), to = bt(r.from + r.direction * 50);
        EveryBodyRay ray(from, to);
        impl_->world.rayTest(from, to, ray);
        hits += ray.hasHit();
    }
    return hits;
}

const eng::NavMeshData& chaseNavMesh() {
    // Baked on the first call, which the constructor makes before any frame is run; later calls
    // share the same data.
    static const eng::NavMeshData data = eng::bakeNavMesh(scene().level(), scene().navmesh).data;
    return data;
}

const std::vector<ChaseRay>& chaseRays(int count) {
    // Holds one set only: asking for another count refills the same vector, so a reference from an
    // earlier call then sees the new rays. The fixed seed gives the same rays again for the same
    // count.
    static std::vector<ChaseRay> rays;
    if (static_cast<int>(rays.size()) == count) return rays;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-scene().floorSize / 2, scene().floorSize / 2), angle(0, 6.2831853f);
    rays.clear();
    for (int i = 0; i < count; ++i) {
        float a = angle(rng);
        // Values in braces are evaluated left to right, so x is drawn before z. The direction is
        // level: an angle of 0 points along +x.
        rays.push_back({{across(rng), 1, across(rng)}, {std::cos(a), 0, std::sin(a)}});
    }
    return rays;
}

}  // namespace bench
