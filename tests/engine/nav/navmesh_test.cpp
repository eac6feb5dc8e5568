/*
 * Checks how a navmesh is baked, kept in a cache folder and searched for paths. A test writes a
 * scene or builds a level by hand, makes it active and then probes points through the world's
 * navigation service: points on walkable ground must be found, points beyond it must not. The
 * cache tests share one folder between short-lived worlds and the fixture's own world. NavBake and
 * NavPath are the same fixture under two names, which only sorts the tests into suites.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "nav_test.h"

using eng::NavMeshHit;
using eng::Vec3;
using nav_test::levelScene;
using nav_test::NavTest;

using NavBake = NavTest;

TEST_F(NavBake, ALoadedLevelGetsANavmeshOverItsFloorButNotOnItsObstacles) {
    write("scenes/Yard.json", levelScene(20, true));
    ASSERT_TRUE(eng::Scenes::loadNow("Yard"));
    ASSERT_TRUE(nav().hasNavMesh());
    EXPECT_GT(nav().polygonCount(), 0);
    EXPECT_TRUE(onMesh({-5, 0, -5}));
    // The crate is 3 m high around y 1.5, so its top is at y 3, and its footprint is 2 m square.
    // From either probe the open floor is more than onMesh's default 0.5 m away, so a hit could
    // come only from mesh on or under the crate.
    EXPECT_FALSE(onMesh({3, 3, 0}));  // the crate's top is no island
    EXPECT_FALSE(onMesh({3, 0, 0}));  // nor its footprint
    EXPECT_FALSE(onMesh({30, 0, 0}));
}

TEST_F(NavBake, TheNearestPointLiesWithinTheDistanceAskedFor) {
    write("scenes/Yard.json", levelScene(20));
    ASSERT_TRUE(eng::Scenes::loadNow("Yard"));
    NavMeshHit hit;
    // The probe hangs 0.8 m above the floor, inside the 1 m reach; the later one at 3 m is outside
    // it. The distance is measured in three dimensions, height included.
    ASSERT_TRUE(nav().samplePosition({0, 0.8f, 0}, hit, 1));
    EXPECT_NEAR(hit.position.y, 0, 0.25f);
    EXPECT_NEAR(hit.distance, distance(hit.position, Vec3{0, 0.8f, 0}), 1e-4);
    EXPECT_FALSE(nav().samplePosition({0, 3, 0}, hit, 1));
    // The same struct held the earlier success, so a failed query must leave the flag false.
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavBake, ABackgroundLoadBakesOnTheWorkerAndTheLevelArrivesBaked) {
    write("scenes/Yard.json", levelScene(20));
    t.world().clock().setDeterministic(0);  // a real worker
    auto load = eng::Scenes::loadAsync("Yard");
    load->setAllowSwitch(true);
    // The worker runs in real time, hence the short sleep between steps. The cap of 1000 rounds
    // turns a stuck load into a failure instead of a hang.
    for (int i = 0; i < 1000 && !load->isDone(); ++i) {
        t.world().step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_TRUE(onMesh({0, 0, 0}));
}

TEST_F(NavBake, AnInactiveLevelIsBakedDuringTheLoadAndUsedWhenItIsActivated) {
    write("scenes/Game.json", R"({ "objects": [ { "name": "Levels", "children": [
        { "name": "Level1", "active": false, "components": [ { "type": "NavMeshSurface" } ],
          "children": [ { "name": "Floor", "position": [100, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] } ] } ] } ] })");
    ASSERT_TRUE(eng::Scenes::loadNow("Game"));
    EXPECT_FALSE(nav().hasNavMesh());
    // No frame runs between the activation and the probe, so the navmesh must be in use by the
    // time setActive returns.
    t.world().find("/Levels/Level1")->setActive(true);
    EXPECT_TRUE(onMesh({100, 0, 0}));
}

TEST_F(NavBake, TemplatesInTheLevelBakeAsTheyWillBeBuilt) {
    write("templates/props/slab.json", R"({ "name": "Slab", "components": [ { "type": "BoxCollider", "size": [4, 1, 4] } ] })");
    write("scenes/Yard.json", R"({ "objects": [ { "name": "Level", "components": [ { "type": "NavMeshSurface" } ],
        "children": [ { "template": "props/slab", "position": [50, -0.5, 0],
                        "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] } ] } ] })");
    ASSERT_TRUE(eng::Scenes::loadNow("Yard"));
    // The template's 4 m slab would end at x 52 and the scene's 10 m one ends at x 55, so x 54
    // tells them apart even with the 0.5 m reach.
    EXPECT_TRUE(onMesh({54, 0, 0}));  // the scene's size, not the template's
}

TEST_F(NavBake, ALevelWithNothingToWalkOnGetsAnEmptyNavmeshAndAnErrorLine) {
    write("scenes/Void.json", R"({ "objects": [ { "name": "Level", "components": [ { "type": "NavMeshSurface" } ],
        "children": [ { "name": "Pillar", "components": [ { "type": "BoxCollider", "size": [0.2, 5, 0.2] } ] } ] } ] })");
    // An empty navmesh does not fail the load; it shows in hasNavMesh and in the log.
    ASSERT_TRUE(eng::Scenes::loadNow("Void"));
    EXPECT_FALSE(nav().hasNavMesh());
    EXPECT_TRUE(t.log().contains("nav: [/Level] no surface is walkable for this agent; its navmesh is empty"));
    // A reach of 10 m takes in the pillar's top at y 2.5, so not even that may carry mesh.
    EXPECT_FALSE(onMesh({0, 0, 0}, 10));
}

namespace {
// A 10 m floor at `x` under a surface built by hand, switched on once complete.
eng::SceneObject& handLevel(testing_support::TestWorld& t, const std::string& name, float x) {
    eng::SceneObject& level = t.object(name);
    // A surface bakes when it is enabled, so the level stays inactive until the floor has its
    // place and size; otherwise the bake could miss them.
    level.setActive(false);
    eng::SceneObject& floor = t.object("Floor", &level.transform());
    // The floor is 1 m thick, so a centre at -0.5 puts its top at y 0, where the tests probe.
    floor.transform().setLocalPosition({x, -0.5f, 0});
    floor.addComponent<eng::BoxCollider>().size = {10, 1, 10};
    level.addComponent<eng::NavMeshSurface>();
    level.setActive(true);
    return level;
}
}  // namespace

TEST_F(NavBake, ASurfaceBuiltByHandBakesWhenEnabled) {
    handLevel(t, "Level", 0);
    EXPECT_TRUE(onMesh({4, 0, 4}));
    EXPECT_FALSE(onMesh({6, 0, 6}));
}

// Surfaces act like a stack: enabling the second hides the first without discarding it, and
// disabling the second brings the first back with no call on it.
TEST_F(NavBake, TheLastSurfaceEnabledIsWalkedOnAndTheOneBeforeReturnsWhenItGoes) {
    handLevel(t, "Level1", 0);
    eng::SceneObject& second = handLevel(t, "Level2", 50);
    EXPECT_TRUE(onMesh({50, 0, 0}));
    EXPECT_FALSE(onMesh({0, 0, 0}));
    second.setActive(false);
    EXPECT_TRUE(onMesh({0, 0, 0}));
    EXPECT_FALSE(onMesh({50, 0, 0}));
}

namespace {

// Adds a cache folder that outlives the worlds using it. The fixture's own world does not use the
// folder until a test calls setCacheFolder on it.
struct NavCacheTest : NavTest {
    testing_support::TempDir cache;
    // Each load in a world of its own, as a later run of the game would be.
    void loadFresh(const std::string& scene) {
        // loadNow names no world, so these tests rely on it acting on this one while it lives and
        // on the fixture's world again after it is gone.
        testing_support::TestWorld other;
        other.world().service<eng::ContentFolder>().dir = content_.path();
        other.world().service<eng::Navigation>().setCacheFolder(cache.path());
        ASSERT_TRUE(eng::Scenes::loadNow(scene));
    }
    // Directory order is unspecified, so the files are sorted by write time, oldest first; a
    // caller can then tell which load wrote which.
    std::vector<std::filesystem::path> files() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(cache.path())) out.push_back(e.path());
        std::sort(out.begin(), out.end(),
                  [](auto& a, auto& b) { return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b); });
        return out;
    }
};

}  // namespace

TEST_F(NavCacheTest, ASecondLoadOfTheSameLevelTakesTheCachedNavmesh) {
    write("scenes/Small.json", levelScene(10));
    write("scenes/Large.json", levelScene(60));
    loadFresh("Small");
    loadFresh("Small");
    // Still one file after two loads: the second came to the same key.
    ASSERT_EQ(files().size(), 1u);
    loadFresh("Large");
    auto both = files();
    ASSERT_EQ(both.size(), 2u);
    // Plant the large level's navmesh under the small one's key: a load that reads the
    // cache instead of baking then walks where the small level has no floor.
    std::filesystem::copy_file(both[1], both[0], std::filesystem::copy_options::overwrite_existing);
    nav().setCacheFolder(cache.path());
    ASSERT_TRUE(eng::Scenes::loadNow("Small"));
    // The small floor ends at x 5 and the large one at x 30, so this point is walkable only in the
    // planted navmesh.
    EXPECT_TRUE(onMesh({25, 0, 25}));
}

TEST_F(NavCacheTest, ACorruptCacheFileIsBakedAgainWithAWarning) {
    write("scenes/Small.json", levelScene(10));
    loadFresh("Small");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load reads it.
    std::ofstream(files().at(0), std::ios::trunc) << "garbage";
    nav().setCacheFolder(cache.path());
    ASSERT_TRUE(eng::Scenes::loadNow("Small"));
    EXPECT_TRUE(t.log().contains("is not a navmesh, baking again"));
    EXPECT_TRUE(onMesh({0, 0, 0}));
}

TEST_F(NavCacheTest, ChangingTheLevelBakesAgain) {
    write("scenes/Yard.json", levelScene(10));
    loadFresh("Yard");
    write("scenes/Yard.json", levelScene(12));
    loadFresh("Yard");
    // The scene's name stayed the same while its floor grew from 10 to 12 m, so the key must
    // follow the content. The older file is left in place.
    EXPECT_EQ(files().size(), 2u);
}

namespace {

// A 20 m floor split by a wall along z = -6..6 at x = 0, and a 6 m island 10 m beyond its edge.
constexpr const char* kWalledYard =
    R"({ "objects": [ { "name": "Level", "components": [ { "type": "NavMeshSurface", "obstacleLayers": [8] } ],
    "children": [ { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
                  { "name": "Island", "position": [26, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [6, 1, 6] } ] },
                  { "name": "Wall", "layer": 8, "position": [0, 1.5, 0], "components": [ { "type": "BoxCollider", "size": [1, 3, 12] } ] } ] } ] })";

// Adds up the legs between neighbouring corners: (0,0,0), (3,0,4), (3,0,6) give 5 + 2 = 7. No
// corner or a single one gives 0.
float walked(const std::vector<Vec3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace

using NavPath = NavTest;

TEST_F(NavPath, GoesAroundAWallFromStartToEnd) {
    write("scenes/Yard.json", kWalledYard);
    ASSERT_TRUE(eng::Scenes::loadNow("Yard"));
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav().findPath({-5, 0, 0}, {5, 0, 0}, corners));
    // Start, at least one bend, and end. The length bound below comes to 2 * 7.81 - 0.5 = 15.1 m,
    // against 10 m straight through the wall.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(distance(corners.front(), {-5, 0, 0}), 0.3f);
    EXPECT_LT(distance(corners.back(), {5, 0, 0}), 0.3f);
    // Round an end of the wall: at least the way to z = ±6 and back.
    EXPECT_GT(walked(corners), 2 * std::sqrt(5.f * 5.f + 6.f * 6.f) - 0.5f);
    for (Vec3 c : corners) EXPECT_TRUE(onMesh(c)) << c.x << " " << c.z;
    // The wall ends at z 6, so z 8 is clear of it. The vector still holds the first path, which
    // this call must replace and not extend.
    ASSERT_TRUE(nav().findPath({-5, 0, 8}, {5, 0, 8}, corners));
    EXPECT_EQ(corners.size(), 2u) << "past the wall's end the way is straight";
}

TEST_F(NavPath, EndsAtTheNearestReachablePointAndRefusesEndsOffTheNavmesh) {
    write("scenes/Yard.json", kWalledYard);
    ASSERT_TRUE(eng::Scenes::loadNow("Yard"));
    std::vector<Vec3> corners;
    // The island begins at x 23 and the floor ends at x 10. The call still succeeds, so true does
    // not mean that the path reaches the point asked for.
    ASSERT_TRUE(nav().findPath({5, 0, 0}, {26, 0, 0}, corners));
    EXPECT_NEAR(corners.back().x, 10, 1) << "the floor's edge nearest the island, less the agent's radius";
    EXPECT_FALSE(nav().findPath({5, 0, 0}, {50, 0, 0}, corners));
    // A refusal must also clear the corners of the earlier path.
    EXPECT_TRUE(corners.empty());
    // Here the start is the bad end: it hangs 8 m above the floor.
    EXPECT_FALSE(nav().findPath({5, 8, 0}, {5, 0, 5}, corners));
}
