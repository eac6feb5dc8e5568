#pragma once
// GamePlay as the player gets it, for the play cases: a world as the app makes one with
// the saved level, a sturdy player, the navmesh cache, and crowds topped up on the navmesh.
#include <filesystem>
#include <string>

#include "bench/game_world.h"
#include "engine/audio/sound_cache.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_query.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/templates.h"
#include "game/enemies/enemy_health.h"
#include "game/missions/mission_ui.h"
#include "game/player/playercontroller.h"
#include "game/progress/preferences.h"

namespace bench {

// The saved level, plenty of ammunition and the navmesh and sound caches in `data`, for
// a world set up by openGameWorld.
inline void saveLevel(eng::World& world, const std::string& data, int level) {
    world.service<eng::Navigation>().setCacheFolder(std::filesystem::path(data) / "navcache");
    world.service<eng::SoundCacheFolder>().dir = std::filesystem::path(data) / "soundcache";
    rotline::Preferences::Instance().Level(level);
    rotline::Preferences::Instance().TotalAmmo(500);
}

inline bool playing() {
    return rotline::playercontroller::instance && rotline::playercontroller::instance->object().activeInHierarchy();
}

// The level stands still while its briefing is up, from when the start's black cover has
// lifted: a case that plays it steps until the briefing holds the level, then closes it.
// False if it never does.
inline bool closeBriefing(eng::World& world) {
    for (int i = 0; i < 600 && world.clock().timeScale() != 0; ++i) world.step();
    if (world.clock().timeScale() != 0) return false;
    for (rotline::MissionUI* briefing : eng::enabledInScenes<rotline::MissionUI>(world)) briefing->btnCloseBriefing();
    return world.clock().timeScale() != 0;
}

// Loads GamePlay and steps until the first frame of play; false if play never comes.
inline bool playGamePlay(eng::World& world) {
    eng::Scenes::load("GamePlay");
    for (int i = 0; i < 50 && !playing(); ++i) world.step();
    return playing();
}

struct PlayedLevel {
    eng::World world;

    PlayedLevel(const std::string& data, int level, double frame = 0.02) {
        openGameWorld(world, data);
        world.clock().setDeterministic(frame);
        saveLevel(world, data, level);
    }

    bool play() { return playGamePlay(world); }
    // Play with the briefing read and closed; false if either never comes.
    bool playOn() { return play() && closeBriefing(world); }

    int livingEnemies() const {
        int n = 0;
        for (auto* h : eng::enabledInScenes<rotline::Enemy_Health>(world)) n += !h->dead;
        return n;
    }

    // Tops the level up to `count` living enemies of `kind`, on navmesh points from 8 to
    // `reach` metres round the player, the same points in every run.
    void crowd(const std::string& kind, int count, float reach) {
        for (int i = 0; i < 5; ++i) world.step();  // the spawners have filled the level
        eng::Vec3 centre = rotline::playercontroller::instance->transform().position();
        eng::Random random(20);
        for (int missing = count - livingEnemies(), tries = 0; missing > 0 && tries < 100 * count; ++tries) {
            float angle = random.range(0.f, 6.2831853f), distance = random.range(8.f, reach);
            eng::NavMeshHit hit;
            eng::Vec3 at = centre + eng::Vec3{distance * std::cos(angle), 0, distance * std::sin(angle)};
            if (!eng::NavMesh::samplePosition(at, hit, 3)) continue;
            eng::instantiate(eng::TemplateRef{kind}, hit.position, eng::Quat::identity());
            --missing;
        }
        world.step();
    }
};

inline void cacheNavmesh(const std::string& data, int level) {
    PlayedLevel warm(data, level);
    warm.play();
}

}  // namespace bench
