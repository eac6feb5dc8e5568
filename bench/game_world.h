#pragma once
// What the scenario benchmarks share: a scratch folder for the stored settings, and a
// world set up as the app sets one up (deterministic 0.02 s frames, every service, the
// game's components with their class-wide state reset, the settings in that folder).
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/app/standard_services.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/store/settings_service.h"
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
    eng::installStandardServices(world);
    world.service<eng::Settings>().open(data);
}

}  // namespace bench
