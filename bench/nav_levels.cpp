// The bake of each shipped level from its template, as a gameplay scene load does it
// on its worker when the cache has nothing yet.
#include <string>

#include "bench/figures.h"
#include "engine/content/paths.h"
#include "engine/core/registry.h"
#include "engine/nav/nav_scene_geometry.h"
#include "game/register.h"

namespace {

void bakeLevel(benchmark::State& state, const char* level) {
    auto document =
        std::make_shared<const nlohmann::json>(nlohmann::json{{"objects", {{{"template", std::string("levels/") + level}}}}});
    rotline::registerGameComponents(eng::Registry::instance());
    // The levels name their layers by number, so the engine's names are enough.
    const eng::LoadSource source{eng::defaultContentDir(), {}, nullptr};
    eng::SurfaceToBake surface = eng::surfacesIn(eng::readSceneNodes(document, "bench.json", source), source).at(0);
    for (auto _ : state) benchmark::DoNotOptimize(eng::bakeNavMesh(surface.input, surface.settings).data);
}

void level1_bake_ms(benchmark::State& state) { bakeLevel(state, "level1"); }
void level2_bake_ms(benchmark::State& state) { bakeLevel(state, "level2"); }
void level3_bake_ms(benchmark::State& state) { bakeLevel(state, "level3"); }

}  // namespace

FIGURE(level1_bake_ms, benchmark::kMillisecond);
FIGURE(level2_bake_ms, benchmark::kMillisecond);
FIGURE(level3_bake_ms, benchmark::kMillisecond);
