/*
 * Supplies the chase with its input and sums up its timings. The JSON file is read once into a
 * shared constant scene, from which the level's triangles, the player's circle and the agents'
 * plans are computed without further state. Equal scenes and counts therefore give equal runs,
 * which is what makes the measured frame costs comparable.
 */
#include "bench/nav_chase_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bench {

namespace {
// The environment variable wins; otherwise the path is relative to this source file as the
// compiler saw it, not to the working directory.
std::filesystem::path sceneFile() {
    if (const char* file = std::getenv("ROTLINE_CHASE_SCENE")) return file;
    return std::filesystem::path(__FILE__).parent_path() / "../../shared/bench/chase-scene.json";
}

// Fields not assigned here, such as the sight, spawn and player values, keep their defaults from
// the header.
ChaseScene read() {
    std::ifstream in(sceneFile());
    if (!in) throw std::runtime_error("cannot read " + sceneFile().string() + " (set ROTLINE_CHASE_SCENE)");
    nlohmann::json j = nlohmann::json::parse(in);
    ChaseScene s;
    // Only the first extent is read: the floor is square.
    s.floorSize = j["floor"]["size"][0].get<float>();
    // Both centre and half_size hold x then z, matching the field order of ChaseBox.
    for (const auto& b : j["boxes"])
        s.boxes.push_back({b["centre"][0].get<float>(), b["centre"][1].get<float>(), b["half_size"][0].get<float>(),
                           b["half_size"][1].get<float>(), b["height"].get<float>()});
    // Every key below must be in the file: operator[] on a const json does not handle a missing
    // one.
    const auto& n = j["navmesh"];
    eng::NavBuildSettings& m = s.navmesh;
    m.cellSize = n["cell_size"];
    m.cellHeight = n["cell_height"];
    m.agentHeight = n["walkable_height"];
    m.agentClimb = n["walkable_climb"];
    m.agentRadius = n["walkable_radius"];
    m.agentSlope = n["walkable_slope_deg"];
    m.maxEdgeLength = n["max_edge_len"];
    m.maxSimplificationError = n["max_simplification_error"];
    m.minRegionArea = n["min_region_area_cells"];
    m.mergeRegionArea = n["merge_region_area_cells"];
    m.detailSampleDistance = n["detail_sample_dist"];
    m.detailSampleMaxError = n["detail_sample_max_error"];
    // These shape the moving agents; the walkable values above shape the mesh, and the two sets
    // are independent.
    const auto& a = j["agents"];
    s.agentRadius = a["radius"];
    s.agentHeight = a["height"];
    s.maxAcceleration = a["max_acceleration"];
    s.maxSpeed = a["max_speed"];
    s.frames = j["run"]["frames"];
    s.dt = j["run"]["dt"];
    return s;
}
}  // namespace

const ChaseScene& ChaseScene::get() {
    // Read on the first call only; if that throws, the next call tries again.
    static const ChaseScene scene = read();
    return scene;
}

eng::NavInput ChaseScene::level() const {
    eng::NavInput input;
    auto identity = [](eng::Vec3 p) { return p; };
    // The floor and boxes must keep the sizes and positions OurChase builds as colliders, or the
    // two levels differ.
    eng::appendBox(input.ground, identity, {0, -0.5f, 0}, {floorSize, 1, floorSize});
    for (const ChaseBox& b : boxes)
        eng::appendBox(input.obstacles, identity, {b.x, b.height / 2, b.z}, {2 * b.halfX, b.height, 2 * b.halfZ});
    return input;
}

eng::Vec3 ChaseScene::player(int frame) const {
    // Arc length over radius: by default 60 frames cover 4 units, so the angle is 4 / 20 = 0.2
    // radians.
    float angle = static_cast<float>(frame) * dt * playerSpeed / playerRadius;
    return {playerRadius * std::cos(angle), 0, playerRadius * std::sin(angle)};
}

std::vector<ChaseAgentPlan> planAgents(const ChaseScene& scene, int count) {
    // The fixed seed repeats the same plan in each run built with the same standard library.
    std::mt19937 rng(20261223);
    std::uniform_real_distribution<float> angle(0, 6.2831853f), dist(scene.spawnMin, scene.spawnMax),
        sight(scene.sightMin, scene.sightMax);
    std::vector<ChaseAgentPlan> plan;
    for (int i = 0; i < count; ++i) {
        // Draws go agent by agent, so a smaller crowd is the beginning of a larger one.
        float a = angle(rng), d = dist(rng);
        plan.push_back({{d * std::cos(a), 0, d * std::sin(a)}, sight(rng)});
    }
    return plan;
}

double FrameCosts::median() const {
    // Copied because nth_element reorders its input. There must be at least one sample; with an
    // even count the upper middle one is taken, the third smallest of 4.
    std::vector<double> v = ms;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double FrameCosts::p95() const {
    std::vector<double> v = ms;
    // For 240 samples this is index 228; rounding down keeps it inside any non-empty list.
    auto at = v.begin() + static_cast<long>(v.size() * 95 / 100);
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

}  // namespace bench
