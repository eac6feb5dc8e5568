// The loader's worker reads a level's navmesh input from the scene reader's nodes, its
// colliders outside any object; the live level must give the very same triangles, or the
// cached navmesh would not fit the level the player walks.
#include <gtest/gtest.h>

#include <string>

#include "engine/nav/nav_scene_geometry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/templates.h"
#include "support/test_world.h"

namespace {

// Builds one level's navmesh input twice, from scene nodes read out of a JSON document and from a
// copy of the level's template, and compares the two. The obstacle layers found on the node side
// are handed to the live side, so a mismatch comes from the geometry and not from a different
// choice of layers.
class NavInputOfLevel : public ::testing::TestWithParam<const char*> {};

// Triangles must match exactly and in the same order, while coordinates may differ by 1e-4 for
// float rounding. The sizes are asserted first because the loop indexes both arrays by the live
// one's length.
void expectSameSoup(const eng::TriangleSoup& fromFile, const eng::TriangleSoup& live, const char* what) {
    EXPECT_EQ(fromFile.triangles, live.triangles) << what;
    ASSERT_EQ(fromFile.vertices.size(), live.vertices.size()) << what;
    for (std::size_t i = 0; i < live.vertices.size(); ++i)
        ASSERT_NEAR(fromFile.vertices[i], live.vertices[i], 1e-4f) << what << " coordinate " << i;
}

TEST_P(NavInputOfLevel, ReadFromTheNodesIsWhatTheLiveLevelGives) {
    const std::string level = GetParam();
    // The smallest scene that holds the level: for level1 it is {"objects": [{"template":
    // "levels/level1"}]}.
    auto document = std::make_shared<const nlohmann::json>(nlohmann::json{{"objects", {{{"template", "levels/" + level}}}}});
    testing_support::TestWorld t;
    const eng::LoadSource source = t.world().service<eng::SceneManager>().source();
    eng::SceneNodes nodes = eng::readSceneNodes(document, "level.json", source);
    ASSERT_TRUE(nodes.errors.empty()) << nodes.errors.front();
    std::vector<eng::SurfaceToBake> surfaces = eng::surfacesIn(nodes, source);
    ASSERT_EQ(surfaces.size(), 1u);

    std::vector<std::string> problems;
    const eng::SceneObject* prototype = t.world().service<eng::Templates>().prototype("levels/" + level, problems);
    ASSERT_NE(prototype, nullptr) << (problems.empty() ? "" : problems.front());
    auto live = eng::copyTree(*prototype);
    EXPECT_EQ(surfaces[0].path, "/" + live->name) << "the path the live surface asks for its prepared navmesh";
    eng::NavInput input = eng::gatherLevel(*live, surfaces[0].obstacleLayers);

    // Two empty inputs would compare equal, so the ground must hold something.
    EXPECT_GT(input.ground.triangleCount(), 0u);
    expectSameSoup(surfaces[0].input.ground, input.ground, "ground");
    expectSameSoup(surfaces[0].input.obstacles, input.obstacles, "obstacles");
}

INSTANTIATE_TEST_SUITE_P(Shipped, NavInputOfLevel, ::testing::Values("level1", "level2", "level3"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
