#pragma once
// What the scenario benchmarks share: a scratch folder for the stored settings, a
// world set up as the app sets one up (deterministic 0.02 s frames, every service, the
// game's components with their class-wide state reset, the settings in that folder),
// a player the enemies cannot kill, and the memory the process holds.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/standard_services.h"
#include "engine/core/registry.h"
#include "engine/core/scene_query.h"
#include "engine/core/world.h"
#include "engine/store/settings_service.h"
#include "game/health/player_health.h"
#include "game/health/player_health2.h"
#include "game/register.h"

namespace bench {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "bench")
        : path_((std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string()) {
        if (!mkdtemp(path_.data())) path_.clear();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool made() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void openGameWorld(eng::World& world, const std::filesystem::path& data) {
    rotline::registerGameComponents(eng::Registry::instance());
    eng::Registry::instance().resetClassState();
    world.clock().setDeterministic(0.02);
    rotline::nameGameLayers(world);
    eng::installStandardServices(world);
    world.service<eng::Settings>().open(data);
}

// Both of the player's health pools at `health`, so the enemies keep hunting it.
inline void sturdyPlayer(eng::World& world, int health) {
    for (auto* h : eng::enabledInScenes<rotline::Player_Health>(world)) h->PlayerHealth = health;
    for (auto* h : eng::enabledInScenes<rotline::Player_Health2>(world)) h->PlayerHealth = health;
}

// The process's resident memory (VmRSS), in MiB.
inline double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

}  // namespace bench
