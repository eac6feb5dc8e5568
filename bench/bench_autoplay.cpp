// The built-in player on every shipped level over seeds 1–8, started in GamePlay and
// through the menus from the splash, on the save of a player who has reached the level
// and on a new player's save (the splash's first gift only) with that level opened: how
// many of the eight runs complete the level. Prints one line per run (its end and its game time) and a figure per level,
// start and save. `bench_autoplay 2 menus fresh` plays only those runs, and
// `bench_autoplay 2 menus fresh 5` only seed 5, with its log.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/game_world.h"
#include "engine/app/quit.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/main_pop.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/progress/preferences.h"

namespace {

constexpr int kLevels = 3;
constexpr int kSeeds = 8;
constexpr double kLongestRun = 900;  // real seconds: a run still undecided by then has stalled

// The save of a player who has reached the level: it unlocked, ammunition and grenades
// in store, and the weapon the cash of the levels before buys.
void savedProgress(int level, bool fresh) {
    rotline::Preferences& prefs = rotline::Preferences::Instance();
    const int weapon = level == 1 ? 0 : level == 2 ? 2 : 4;
    prefs.Level(level);
    prefs.LevelUnlock(level);
    if (fresh) {
        prefs.FirstReward(1);
        prefs.TotalAmmo(200);
        prefs.Cash(100);
        return;
    }
    prefs.TotalAmmo(400);
    prefs.Bomb(2);
    prefs.Weapon(weapon, 1);
    prefs.EquipWeaponId("weapon" + std::to_string(weapon));
}

// "complete", "game over" or "stalled", with the game time the bot told.
std::string playOnce(int level, bool throughMenus, bool fresh, int seed, bool echo) {
    bench::TempFolder data("bench-autoplay");
    eng::World world;
    if (echo) world.log().echoTo(stderr);
    bench::openGameWorld(world, data.path());
    world.random().seed(static_cast<unsigned>(seed));
    rotline::MainPop::feedUrl = "http://127.0.0.1:9/feed";  // no feed: the menu goes on without one
    savedProgress(level, fresh);
    world.service<eng::Input>().addSource(std::make_unique<rotline::AutoplayBot>());
    if (!eng::Scenes::loadNow(throughMenus ? "Splash" : "GamePlay")) return "no start scene";
    while (!world.service<eng::QuitRequest>().requested() && world.clock().realTime() < kLongestRun) world.step();

    std::string end = "stalled", startedLevel = "?", lastKill;
    for (const auto& line : world.log().lines()) {
        if (line.text.starts_with("autoplay: kill ")) lastKill = line.text.substr(10, line.text.find(':', 10) - 10);
        if (line.text.starts_with("autoplay: level ") && line.text.ends_with(" started"))
            startedLevel = line.text.substr(16, line.text.size() - 24);
        if (line.text.starts_with("autoplay: level complete") || line.text.starts_with("autoplay: game over"))
            end = line.text.substr(10);
    }
    eng::Registry::instance().resetClassState();
    if (startedLevel != std::to_string(level)) return "played level " + startedLevel;
    if (end == "stalled") return end + " after " + (lastKill.empty() ? "no kill" : lastKill);
    return end;
}

}  // namespace

int main(int argc, char** argv) {
    const int onlyLevel = argc > 1 ? std::atoi(argv[1]) : 0;
    const std::string onlyStart = argc > 2 ? argv[2] : "";
    const std::string onlySave = argc > 3 ? argv[3] : "";
    const int onlySeed = argc > 4 ? std::atoi(argv[4]) : 0;
    for (int level = 1; level <= kLevels; ++level) {
        if (onlyLevel && level != onlyLevel) continue;
        for (const bool menus : {false, true}) {
            const char* start = menus ? "menus" : "gameplay";
            if (!onlyStart.empty() && onlyStart != start) continue;
            for (const bool fresh : {false, true}) {
                const char* save = fresh ? "fresh" : "progress";
                if (!onlySave.empty() && onlySave != save) continue;
                int completed = 0;
                for (int seed = 1; seed <= kSeeds; ++seed) {
                    if (onlySeed && seed != onlySeed) continue;
                    const std::string end = playOnce(level, menus, fresh, seed, onlySeed != 0);
                    completed += end.starts_with("level complete");
                    std::fprintf(stderr, "level %d %s %s seed %d: %s\n", level, start, save, seed, end.c_str());
                }
                if (!onlySeed) std::printf("figure autoplay_level%d_%s_%s %d of %d\n", level, start, save, completed, kSeeds);
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
