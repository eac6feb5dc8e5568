/*
 * Checks how a spawner turns its template indexes, points and counts into enemies in the scene.
 * The fixture builds a level and its list of templates; a test then makes a spawner, which stays
 * inactive while its fields are filled in, and start activates it and runs a frame. Results are
 * gathered by name from the scene's root objects, where the copies carry the "(Clone)" suffix.
 * Points and spawners are children of the level object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/primitive_colliders.h"
#include "game/enemies/enemy_spawn.h"
#include "game/progress/level_scene.h"
#include "support/test_world.h"

using eng::Vec3;
using namespace rotline;
using testing_support::LevelScene;
using testing_support::TestWorld;

namespace {

// A level with its starter, whose AllZombies holds two templates kept in an inactive
// holder away from the level: a "Walker" stored at 0.5 m and a "Runner" at 1.2 m.
struct EnemySpawner : ::testing::Test {
    TestWorld t;
    // Built from the world, so it has to be declared after it.
    LevelScene level{t};
    eng::SceneObject& holder = t.object("Templates");

    EnemySpawner() {
        level.build(1);
        // Only the holder is switched off. The templates are inactive through their parent, so a
        // copy made at the scene root comes up active.
        holder.setActive(false);
        // Far enough off that a copy left at its template's place would fail the distance checks.
        holder.transform().setPosition({500, 0, 500});
        // The order fixes the indexes used below: 0 is the Walker, 1 the Runner. The heights
        // differ from each other and from the points', so a copy's y tells where it came from.
        for (auto [name, height] : {std::pair{"Walker", 0.5f}, std::pair{"Runner", 1.2f}}) {
            eng::SceneObject& o = t.object(name, &holder.transform());
            o.transform().setLocalPosition({0, height, 0});
            level.starter->AllZombies.push_back(&o);
        }
    }

    eng::SceneObject& point(Vec3 at, float yaw = 0) {
        eng::SceneObject& p = t.object("Point", &levelObject().transform());
        p.transform().setPosition(at);
        p.transform().setEulerAngles({0, yaw, 0});
        return p;
    }
    eng::SceneObject& levelObject() { return *level.starter->Levels.at(0); }
    // Returned inactive, so that points and counts can be set before the component is enabled;
    // pass it to start, or activate its object, once they are.
    Enemy_Spawn& spawner(std::vector<int> indexes) {
        eng::SceneObject& o = t.object("Spawner", &levelObject().transform());
        o.setActive(false);
        auto& s = o.addComponent<Enemy_Spawn>();
        s.ZombiesIndexs = std::move(indexes);
        return s;
    }
    void start(Enemy_Spawn& s) {
        s.object().setActive(true);
        t.frames(1);
    }
    // An empty name matches every copy. Only roots of the active scene are looked at, so a copy
    // placed under another object would not be counted.
    std::vector<eng::SceneObject*> spawned(const std::string& name = "") {
        std::vector<eng::SceneObject*> out;
        for (const auto& root : t.world().activeScene()->roots())
            if (root->name.ends_with("(Clone)") && (name.empty() || root->name == name + "(Clone)")) out.push_back(root.get());
        return out;
    }
    static float flat(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, 0, a.z - b.z}.length(); }
};

}  // namespace

TEST_F(EnemySpawner, SpawnsTheCountAroundItsPointAtTheTemplatesHeightAndThePointsRotation) {
    Enemy_Spawn& s = spawner({0});
    eng::SceneObject& p = point({20, 3, -10}, 90);
    s.transformpoint1 = &p.transform();
    s.NumberToSpawn1 = 3;
    start(s);
    std::vector<eng::SceneObject*> walkers = spawned("Walker");
    ASSERT_EQ(walkers.size(), 3u);
    EXPECT_EQ(spawned().size(), 3u);
    for (eng::SceneObject* w : walkers) {
        EXPECT_LE(flat(w->transform().position(), p.transform().position()), Enemy_Spawn::kScatter);
        // The point is at height 3, so 0.5 can only be the template's own height.
        EXPECT_FLOAT_EQ(w->transform().position().y, 0.5f);
        EXPECT_LT(eng::angle(w->transform().rotation(), p.transform().rotation()), 0.1f);
        EXPECT_TRUE(w->activeInHierarchy());
    }
    // SpawnPosition keeps the last place that was used, which belongs to the last copy among the
    // roots.
    EXPECT_EQ(walkers.back()->transform().position().x, s.SpawnPosition.x);
}

TEST_F(EnemySpawner, ASingleIndexMakesEveryEnemyACopyOfThatTemplate) {
    Enemy_Spawn& s = spawner({1});
    s.transformpoint1 = &point({}).transform();
    s.transformpoint2 = &point({30, 0, 0}).transform();
    s.NumberToSpawn1 = 10;
    s.NumberToSpawn2 = 10;
    start(s);
    EXPECT_EQ(spawned("Runner").size(), 20u);
    // The total equals the Runner count, so no Walker was made at either point.
    EXPECT_EQ(spawned().size(), 20u);
}

TEST_F(EnemySpawner, ANegativeCountCreatesNothingThereAndTheLaterPointsStillSpawn) {
    Enemy_Spawn& s = spawner({0, 1});
    s.NumberToSpawn1 = -2;  // and no point: it is never looked at
    s.transformpoint2 = &point({}).transform();
    s.NumberToSpawn2 = 0;
    s.transformpoint4 = &point({-40, 0, 0}).transform();
    // Point 1 has a negative count, point 2 has zero and point 3 is left alone, so all four copies
    // have to come from here.
    s.NumberToSpawn4 = 4;
    start(s);
    std::vector<eng::SceneObject*> all = spawned();
    ASSERT_EQ(all.size(), 4u);
    for (eng::SceneObject* e : all) EXPECT_LE(flat(e->transform().position(), {-40, 0, 0}), Enemy_Spawn::kScatter);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

struct BadIndexes {
    const char* what;
    std::vector<int> indexes;
};

TEST_F(EnemySpawner, AnIndexThatNamesNoTemplateIsOneErrorLineAndTheRestOfTheLevelPlays) {
    // With two templates the valid indexes are 0 and 1, so 2 is the first one past the end. The
    // cases share one level: the log is cleared each round and copies from earlier rounds are
    // taken off through `before`.
    for (const BadIndexes& c : {BadIndexes{"past the end", {2}}, BadIndexes{"negative", {-1}}, BadIndexes{"empty", {}}}) {
        SCOPED_TRACE(c.what);
        t.log().clear();
        Enemy_Spawn& bad = spawner(c.indexes);
        bad.transformpoint1 = &point({}).transform();
        bad.NumberToSpawn1 = 2;
        // Two points with two enemies each give four chances to fail, yet only one error line is
        // expected from the whole spawner.
        bad.transformpoint2 = bad.transformpoint1;
        bad.NumberToSpawn2 = 2;
        Enemy_Spawn& good = spawner({0});
        good.transformpoint1 = &point({}).transform();
        good.NumberToSpawn1 = 1;
        const std::size_t before = spawned().size();
        bad.object().setActive(true);
        good.object().setActive(true);
        t.frames(2);
        EXPECT_EQ(t.log().count(eng::LogLevel::Error), 1u);
        EXPECT_EQ(t.log().countContaining("ZombiesIndexs"), 1u);
        // The one new copy is the good spawner's; the bad one adds none.
        EXPECT_EQ(spawned().size(), before + 1);
    }
}

TEST_F(EnemySpawner, ASpawnedEnemyJoinsTheNavmeshWhereItIsPlacedNotWhereItsTemplateIs) {
    eng::SceneObject& floor = t.object("Floor", &levelObject().transform());
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<eng::BoxCollider>().setSize({60, 1, 60});
    // Switched off and on again so that the new surface is enabled with the floor already under
    // the level.
    levelObject().setActive(false);
    levelObject().addComponent<eng::NavMeshSurface>();
    levelObject().setActive(true);
    // The holder is inactive, so the agent does not start at the template's place, which lies far
    // outside the 60 m floor.
    level.starter->AllZombies.at(0)->addComponent<eng::NavMeshAgent>();
    // Brings the template down from 0.5 to 0, the height of the floor's top, so that its copies
    // are placed on the mesh.
    level.starter->AllZombies.at(0)->transform().setLocalPosition({0, 0, 0});

    Enemy_Spawn& s = spawner({0});
    s.transformpoint1 = &point({}).transform();
    s.NumberToSpawn1 = 5;
    start(s);
    for (eng::SceneObject* e : spawned()) EXPECT_TRUE(e->getComponent<eng::NavMeshAgent>()->isOnNavMesh());
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}
