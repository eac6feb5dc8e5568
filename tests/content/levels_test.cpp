// Each level of the gameplay scene, switched on the way the level starter does it:
// it must play without an error, and the bot and the enemies must be able to walk
// from the player's spawn point to every enemy, placed or spawned.
#include <gtest/gtest.h>

#include <DetourNavMeshQuery.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/nav/navigation.h"
#include "engine/render/render_settings.h"
#include "engine/render/world_frame.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/templates.h"
#include "engine/ui/text.h"
#include "game/arsenal/weaponselector.h"
#include "game/enemies/enemy_spawn.h"
#include "game/missions/missions_cube.h"
#include "game/progress/level_complete.h"
#include "game/progress/level_manager.h"
#include "support/test_world.h"

using eng::Vec3;

namespace {

struct LevelCase {
    const char* templateName;
    const char* name;
};

const LevelCase kLevels[] = {{"levels/level1", "Level1"}, {"levels/level2", "Level2"}, {"levels/level3", "Level3"}};

// The order GamePlay lists its enemy templates in, which the spawners' indexes follow.
const char* const kAllZombies[] = {"enemies/walker", "enemies/runner", "enemies/zombiefat", "enemies/boss", "enemies/soldier"};

class Levels : public ::testing::TestWithParam<LevelCase> {
protected:
    testing_support::TestWorld t;

    const eng::SceneObject& prototype(const std::string& name) {
        std::vector<std::string> problems;
        const eng::SceneObject* p = t.world().service<eng::Templates>().prototype(name, problems);
        for (const auto& line : problems) ADD_FAILURE() << line;
        if (!p) throw std::runtime_error("no template " + name);
        return *p;
    }

    // What GamePlay gives a level: the player the pick-ups look for (kept inactive, as
    // only its selector is wanted), the HUD the enemies' health bars come from, the enemy
    // templates to spawn from and the level starter, which switches the level on.
    eng::SceneObject& start(const LevelCase& level) {
        eng::Scene& scene = t.scene("GamePlay");
        scene.addRoot(eng::copyTree(prototype("hud/touch_control_rig")));
        eng::SceneObject& player = t.object("playerController");
        player.tag = "Player";
        player.setActive(false);
        player.addComponent<rotline::weaponselector>();
        eng::SceneObject& holder = t.object("Zombies");
        holder.setActive(false);
        eng::SceneObject& root = scene.addRoot(eng::copyTree(prototype(level.templateName)));
        wireObjective(root, scene.addRoot(eng::copyTree(prototype("hud/mission_panels"))), player);
        eng::SceneObject& starterObject = t.object("LevelManager");
        starterObject.setActive(false);
        auto& starter = starterObject.addComponent<rotline::LevelManager>();
        for (const char* name : kAllZombies) {
            auto copy = eng::copyTree(prototype(name));
            starter.AllZombies.push_back(copy.get());
            holder.transform().addChild(std::move(copy));
        }
        starter.Levels.push_back(&root);
        starterObject.setActive(true);
        t.frames(2);
        return root;
    }

    // GamePlay points a level's place to reach at its banners, fades, HUD and player.
    void wireObjective(eng::SceneObject& level, eng::SceneObject& panels, eng::SceneObject& player) {
        auto* cube = level.getComponentInChildren<rotline::MissionsCube>(true);
        if (!cube) return;
        auto panel = [&](const char* name) { return panels.find(name); };
        cube->StartMission1 = panel("StartMission1");
        cube->Mission1Complete = panel("Mission1Complete");
        cube->StartMissionText = panel("StartMission1/Text")->getComponent<eng::ui::Text>();
        cube->Mission1CompText = panel("Mission1Complete/Text")->getComponent<eng::ui::Text>();
        cube->Fading = panel("Fading");
        cube->fadeIn = panel("fadeIn");
        cube->FadeOut = panel("FadeOut");
        cube->can = t.world().find("/TouchControlRig");
        cube->player = &player;
    }

    eng::Navigation& nav() { return t.world().service<eng::Navigation>(); }
};

// Detour's path from the navmesh point nearest `from` to the one nearest `to`; a path
// that stops short of the goal's polygon means the goal cannot be walked to.
bool reachable(const eng::Navigation& nav, Vec3 from, Vec3 to) {
    const float extents[3] = {2, 4, 2};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtQueryFilter filter;
    dtPolyRef start = 0, goal = 0;
    float onA[3], onB[3];
    if (dtStatusFailed(nav.query()->findNearestPoly(a, extents, &filter, &start, onA)) || !start) return false;
    if (dtStatusFailed(nav.query()->findNearestPoly(b, extents, &filter, &goal, onB)) || !goal) return false;
    dtPolyRef path[2048];
    int count = 0;
    dtStatus status = nav.query()->findPath(start, goal, onA, onB, &filter, path, &count, 2048);
    return dtStatusSucceed(status) && count > 0 && path[count - 1] == goal;
}

std::vector<const eng::SceneObject*> enemiesIn(const eng::Scene& scene) {
    std::vector<const eng::SceneObject*> out;
    std::vector<const eng::SceneObject*> stack;
    for (const auto& root : scene.roots()) stack.push_back(root.get());
    while (!stack.empty()) {
        const eng::SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (o->compareTag("Enemy")) out.push_back(o);
        for (std::size_t i = 0; i < o->transform().childCount(); ++i) stack.push_back(&o->transform().child(i).object());
    }
    return out;
}

}  // namespace

TEST_P(Levels, PlaysWithoutAnErrorAndEveryEnemyCanBeWalkedToFromTheSpawnPoint) {
    eng::SceneObject& level = start(GetParam());
    for (const auto& line : t.log().lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
    ASSERT_TRUE(nav().hasNavMesh());

    eng::SceneObject* spawn = level.find("SpawnPoint");
    ASSERT_NE(spawn, nullptr);
    Vec3 from = spawn->transform().position();
    eng::NavMeshHit ground;
    EXPECT_TRUE(nav().samplePosition(from, ground, 1.5f)) << "the spawn point is off the navmesh";

    std::vector<const eng::SceneObject*> enemies = enemiesIn(*t.world().activeScene());
    for (const eng::SceneObject* enemy : enemies)
        EXPECT_TRUE(reachable(nav(), from, enemy->transform().position()))
            << enemy->name << " at " << enemy->transform().position().x << ", " << enemy->transform().position().z;

    auto spawners = level.getComponentsInChildren<rotline::Enemy_Spawn>();
    EXPECT_FALSE(spawners.empty());
    for (const rotline::Enemy_Spawn* s : spawners)
        for (const auto& point : {s->transformpoint1, s->transformpoint2, s->transformpoint3, s->transformpoint4})
            if (point) {
                EXPECT_TRUE(reachable(nav(), from, point->position())) << point->object().name;
            }

    // The level completes on kill kills + 1, so it must hold more enemies than that.
    auto* watch = level.getComponentInChildren<rotline::LevelComplete>();
    ASSERT_NE(watch, nullptr);
    EXPECT_GT(watch->kills, 0);
    EXPECT_GT(static_cast<int>(enemies.size()), watch->kills);
}

TEST_P(Levels, TheFrameTakesTheLevelsOwnAmbientAndFog) {
    eng::SceneObject& level = start(GetParam());
    auto* settings = level.getComponentInChildren<eng::RenderSettings>();
    ASSERT_NE(settings, nullptr);
    eng::WorldFrame frame = eng::buildWorldFrame(t.world(), {});
    EXPECT_TRUE(frame.fog);
    EXPECT_EQ(frame.fogColor, settings->fogColor);
    EXPECT_EQ(frame.ambient, settings->ambientColor);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Levels, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });
