#pragma once
// The chase benchmark's scene, read from the shared chase-scene.json so that our
// engine, the raw-library floor and the peer engine run exactly the same level.
#include <random>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_bake.h"

namespace bench {

struct ChaseBox {
    float x, z, halfX, halfZ, height;
};

struct ChaseScene {
    float floorSize = 200;
    std::vector<ChaseBox> boxes;
    eng::NavBuildSettings navmesh;
    float agentRadius = 0.5f, agentHeight = 1.8f, maxAcceleration = 8, maxSpeed = 3.5f;
    float bodyRadius = 0.4f, bodyCylinder = 1.0f, bodyCentre = 0.9f;
    float sightRadius = 25, eyeAboveCentre = 0.7f, aimAboveCentre = 0.5f;
    float sightMin = 0.08f, sightMax = 1.2f, retargetSeconds = 0.5f;
    float spawnMin = 30, spawnMax = 90;
    float playerRadius = 20, playerSpeed = 4;
    int frames = 1800;
    float dt = 1.0f / 60;

    static const ChaseScene& get();
    // The level's triangles: the floor to walk on, the boxes as obstacles.
    eng::NavInput level() const;
    eng::Vec3 player(int frame) const;
};

// Layers both runs use: agents' bodies touch nothing, the player is found by sight.
constexpr int kLevelLayer = 0, kObstacleLayer = 9, kAgentLayer = 10, kPlayerLayer = 11;

// The same agents in both runs: spawn points (before snapping) and sight intervals.
struct ChaseAgentPlan {
    eng::Vec3 spawn;
    float sightInterval;
};
std::vector<ChaseAgentPlan> planAgents(const ChaseScene& scene, int count);

// Per-frame costs in milliseconds.
struct FrameCosts {
    std::vector<double> ms;
    double median() const;
    double p95() const;
};

}  // namespace bench
