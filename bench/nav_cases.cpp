// The chase of the shared scene at 100, 200, 400 and 800 agents, ours beside the floor,
// and at 200 with the crowd's level of detail; the bake and its cached load; rays
// against the populated level.
#include <DetourNavMesh.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "bench/figures.h"
#include "bench/nav_chase.h"
#include "engine/nav/nav_cache.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRays = 100000;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The medians of the runs so far, by agents, for the ratios of the cases that follow.
std::map<int, double> ours, floors;

// Ours at `agents`, every agent stepped every frame; its p95, and its growth from 100.
void chase(benchmark::State& state, int agents) {
    for (auto _ : state) {
        bench::FrameCosts costs = bench::runChase<bench::OurChase>(agents);
        ours[agents] = costs.median();
        state.SetIterationTime(costs.median() / 1e3);
        std::string name = "chase" + std::to_string(agents);
        state.counters[name + "_p95_ms"] = costs.p95();
        if (agents != 100) state.counters[name + "_over_100"] = ours[agents] / ours[100];
    }
}

// The floor at `agents`, and ours over it.
void floorChase(benchmark::State& state, int agents) {
    for (auto _ : state) {
        bench::FrameCosts costs = bench::runChase<bench::FloorChase>(agents);
        floors[agents] = costs.median();
        state.SetIterationTime(costs.median() / 1e3);
        std::string name = "chase" + std::to_string(agents);
        state.counters[name + "_floor_p95_ms"] = costs.p95();
        state.counters[name + "_ratio"] = ours[agents] / costs.median();
    }
}

void chase100_ms(benchmark::State& state) { chase(state, 100); }
void chase100_floor_ms(benchmark::State& state) { floorChase(state, 100); }
void chase200_ms(benchmark::State& state) { chase(state, 200); }
void chase200_floor_ms(benchmark::State& state) { floorChase(state, 200); }
void chase400_ms(benchmark::State& state) { chase(state, 400); }
void chase400_floor_ms(benchmark::State& state) { floorChase(state, 400); }
void chase800_ms(benchmark::State& state) { chase(state, 800); }
void chase800_floor_ms(benchmark::State& state) { floorChase(state, 800); }

// Ours at 200 with the level of detail following the player's eye, over the floor
// doing full work.
void chase200_lod_ms(benchmark::State& state) {
    for (auto _ : state) {
        double lod = bench::runChase<bench::OurChase>(200, true).median();
        state.SetIterationTime(lod / 1e3);
        state.counters["chase200_lod_ratio"] = lod / floors[200];
    }
}

void bake_ms(benchmark::State& state) {
    const bench::ChaseScene& scene = bench::ChaseScene::get();
    eng::NavInput level = scene.level();
    for (auto _ : state) benchmark::DoNotOptimize(eng::bakeNavMesh(level, scene.navmesh).data);
}

// A later run of the game: the bake is on disk, read, checked and handed to Detour.
void bake_cached_ms(benchmark::State& state) {
    const bench::ChaseScene& scene = bench::ChaseScene::get();
    eng::NavInput level = scene.level();
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "rotline-bench-navcache";
    std::uint64_t key = level.hash(scene.navmesh);
    {
        eng::NavCache warm;
        warm.setFolder(folder);
        warm.store(key, bench::chaseNavMesh());
    }
    for (auto _ : state) {
        eng::NavCache cache;
        cache.setFolder(folder);
        eng::NavMeshData data = *cache.find(key);
        dtNavMesh* mesh = dtAllocNavMesh();
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data->size()), DT_ALLOC_PERM));
        std::memcpy(copy, data->data(), data->size());
        mesh->init(copy, static_cast<int>(data->size()), DT_TILE_FREE_DATA);
        dtFreeNavMesh(mesh);
    }
    std::filesystem::remove_all(folder);
}

template <class Chase>
void rays(benchmark::State& state, const char* counter) {
    Chase chase(400);
    for (int i = 0; i < 60; ++i) chase.frame();
    for (auto _ : state) {
        auto begin = Clock::now();
        benchmark::DoNotOptimize(chase.castRays(kRays));
        double seconds = ms(Clock::now() - begin) / 1e3;
        state.SetIterationTime(seconds);
        state.counters[counter] = kRays / seconds;
    }
}

void rays100k_ms(benchmark::State& state) { rays<bench::OurChase>(state, "rays_per_s"); }
void rays100k_floor_ms(benchmark::State& state) { rays<bench::FloorChase>(state, "rays_per_s_floor"); }

}  // namespace

FIGURE_MANUAL(chase100_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(chase100_floor_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(chase200_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(chase200_floor_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(chase200_lod_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(chase400_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(chase400_floor_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(chase800_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(chase800_floor_ms, benchmark::kMillisecond, 1);
FIGURE(bake_ms, benchmark::kMillisecond);
FIGURE(bake_cached_ms, benchmark::kMillisecond);
FIGURE_MANUAL(rays100k_ms, benchmark::kMillisecond, 1);
FIGURE_MANUAL(rays100k_floor_ms, benchmark::kMillisecond, 1);
