// The soak: the shipped levels played back to back in one process (each for a minute of
// game time with the built-in player at the controls) for a given number of minutes of
// wall time, the resident memory taken after each. Prints the levels played and the
// memory's slope per level over all but the first two (warm-up: caches, navmeshes).
//   bench_soak [minutes]   (default 30; scripts/soak runs it from the sanitizer build)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/game_world.h"
#include "engine/input/input.h"
#include "engine/nav/navigation.h"
#include "engine/scene/scene_manager.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/player/playercontroller.h"
#include "game/progress/preferences.h"

namespace {

// Least-squares slope of y over its index.
double slope(const std::vector<double>& y) {
    const double n = static_cast<double>(y.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += y[i];
        sxx += x * x;
        sxy += x * y[i];
    }
    const double d = n * sxx - sx * sx;
    return d > 0 ? (n * sxy - sx * sy) / d : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 30;
    bench::TempFolder data("soak");
    eng::World world;
    bench::openGameWorld(world, data.path());
    world.service<eng::Navigation>().setCacheFolder(std::filesystem::path(data.path()) / "navcache");
    world.service<eng::Input>().addSource(std::make_unique<rotline::AutoplayBot>());

    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::ratio<60>>(minutes);
    std::vector<double> rss;
    for (int level = 0; std::chrono::steady_clock::now() < end; ++level) {
        rotline::Preferences::Instance().Level(1 + level % 3);
        rotline::Preferences::Instance().TotalAmmo(500);
        eng::Scenes::load("GamePlay");
        for (int frame = 0; frame < 3000; ++frame) world.step();
        rss.push_back(bench::residentMegabytes());
        std::fprintf(stderr, "soak: level %d played, %.1f MB resident\n", 1 + level % 3, rss.back());
    }
    const std::vector<double> settled(rss.size() > 2 ? rss.begin() + 2 : rss.end(), rss.end());
    std::printf("figure soak_levels %zu levels\n", rss.size());
    std::printf("figure soak_rss_slope_mb_per_level %.3f MB/level\n", slope(settled));
    return 0;
}
