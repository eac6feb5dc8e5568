/*
 * Builds meshes from recipe strings and checks their bounds, indices, normals and winding, the
 * match between terrain meshes and the height function, and what a malformed recipe gives. Each
 * test makes its TestWorld before the static mesh lookups, whose error lines then land in that
 * world's log.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "support/test_world.h"

TEST(MeshRecipes, BuildClosedShapesOfTheirUsualSizes) {
    struct Case {
        const char* recipe;
        float radius;  // of the bounding sphere
        eng::Vec3 center;
    };
    // The radius is half the diagonal of the shape's bounding box, for round shapes too: the
    // cylinder gives sqrt(1 + 4 + 1) / 2, about 1.22, and the 10 by 10 plane sqrt(100 + 100) / 2,
    // about 7.07.
    const Case cases[] = {
        {"box", std::sqrt(3.f) / 2, {0, 0, 0}},
        {"sphere", std::sqrt(3.f) / 2, {0, 0, 0}},    // the box around it
        {"cylinder", std::sqrt(6.f) / 2, {0, 0, 0}},  // 1 × 2 × 1
        {"capsule", std::sqrt(6.f) / 2, {0, 0, 0}},
        {"plane", std::sqrt(200.f) / 2, {0, 0, 0}},
        {"plane(size=2)", std::sqrt(8.f) / 2, {0, 0, 0}},
        {"quad", std::sqrt(2.f) / 2, {0, 0, 0}},
        {"sphere(segments=8)", std::sqrt(3.f) / 2, {0, 0, 0}},
        {"terrain(size=10 height=0 cells=4)", std::sqrt(200.f) / 2, {0, 0, 0}},
    };
    testing_support::TestWorld t;
    for (const Case& c : cases) {
        const eng::Mesh& m = eng::MeshLibrary::get(c.recipe);
        EXPECT_FALSE(m.fallback) << c.recipe;
        EXPECT_NEAR(m.radius, c.radius, 0.02) << c.recipe;
        EXPECT_NEAR(m.center.y, c.center.y, 0.02) << c.recipe;
        // These two checks are ASSERTs because the triangle loop below reads indices in threes and
        // uses them to address vertices, which would run past the end on a bad mesh.
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.recipe;
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << c.recipe;
        for (const auto& v : m.vertices) ASSERT_NEAR(v.normal.length(), 1, 1e-3) << c.recipe;
        // Back faces are culled, so every triangle must wind the way the box's faces do:
        // counter-clockwise seen from the side its normals point to.
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c2 = m.vertices[m.indices[i + 2]];
            // With x right, y up and z forward, a counter-clockwise face has its cross product
            // pointing away from the viewer. For a normal of (0, 0, -1) and corners (0,0,0),
            // (1,0,0), (0,1,0) the product is (0, 0, 1), and its dot with the summed normals is
            // -3. A triangle without area gives 0 and passes.
            float facing = dot(cross(b.position - a.position, c2.position - a.position), a.normal + b.normal + c2.normal);
            ASSERT_LE(facing, 1e-6f) << c.recipe << " triangle " << i / 3;
        }
    }
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST(MeshRecipes, TheTerrainMeshStandsWhereItsHeightsSay) {
    testing_support::TestWorld t;
    const char* recipe = "terrain(size=100 height=5 cells=20 seed=7)";
    const eng::Mesh& m = eng::MeshLibrary::get(recipe);
    // 20 cells a side need 21 rows of 21 points; neighbouring cells share their corners.
    EXPECT_EQ(m.vertices.size(), 21u * 21u);
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& v : m.vertices) {
        EXPECT_NEAR(v.position.y, eng::terrainHeight(recipe, v.position.x, v.position.z), 1e-4);
        EXPECT_GT(v.normal.y, 0);
        lowest = std::min(lowest, v.position.y), highest = std::max(highest, v.position.y);
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, 5);
    EXPECT_GT(highest - lowest, 1);  // hills, not a flat sheet
}

TEST(MeshRecipes, ABadRecipeLogsOneLineNamingItAndGivesAMagentaBox) {
    for (const char* recipe :
         {"teapot", "sphere(segments=2)", "box(size=3)", "terrain(size=-4)", "sphere(segments=x)", "cylinder(segments=8"}) {
        // A new world for each recipe starts the error count from zero.
        testing_support::TestWorld t;
        const eng::Mesh& m = eng::MeshLibrary::get(recipe);
        EXPECT_TRUE(m.fallback) << recipe;
        EXPECT_EQ(m.vertices.size(), eng::MeshLibrary::get("box").vertices.size()) << recipe;
        // Counted after the lookup of "box" as well, so that one must add no line.
        EXPECT_EQ(t.log().count(eng::LogLevel::Error), 1u) << recipe;
        EXPECT_TRUE(t.log().contains(std::string("mesh: [") + recipe + "]")) << recipe;
    }
}
