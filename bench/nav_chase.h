#pragma once
// The chase run twice over: on our engine, and as the floor, the same work written
// straight on Bullet and DetourCrowd.
#include <chrono>
#include <memory>

#include "bench/nav_chase_scene.h"

namespace bench {

class OurChase {
public:
    // With `detail`, the crowd's level of detail follows the player's eye.
    explicit OurChase(int agents, bool detail = false);
    ~OurChase();
    void frame();
    int castRays(int count);  // hits

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class FloorChase {
public:
    explicit FloorChase(int agents);
    ~FloorChase();
    void frame();
    int castRays(int count);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The navmesh both runs walk on, baked once per process.
const eng::NavMeshData& chaseNavMesh();
// The same random rays for both: from across the level at waist height, 50 m long.
struct ChaseRay {
    eng::Vec3 from, direction;
};
const std::vector<ChaseRay>& chaseRays(int count);

// Every frame of the scene's run, timed.
template <class Chase, class... Options>
FrameCosts runChase(int agents, Options... options) {
    Chase chase(agents, options...);
    FrameCosts costs;
    for (int i = 0; i < ChaseScene::get().frames; ++i) {
        auto begin = std::chrono::steady_clock::now();
        chase.frame();
        costs.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    return costs;
}

}  // namespace bench
