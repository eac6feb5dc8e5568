/*
 * Checks that colliders take the form their data describes, and that bad data is refused with a
 * message. The terrain tests compare heights worked out by hand with sampleHeight(), and then
 * sampleHeight() with rays against the solid surface. The remaining tests cover degenerate shapes,
 * a mesh on a moving body and the effect of an object's scale.
 */
#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/terrain_collider.h"
#include "physics_test.h"

using testing_support::PhysicsScene;

namespace {

// 3 × 3 heights over 10 × 10 m: a ridge along z through x = 5.
eng::TerrainCollider& ridge(PhysicsScene& s) {
    eng::SceneObject& o = s.t.object("Terrain");
    // This centres the terrain on the world origin and lifts it by 1 m, so the ridge runs along x
    // = 0 at a height of 3.
    o.transform().setPosition({-5, 1, -5});
    auto& terrain = o.addComponent<eng::TerrainCollider>();
    // The heights count in metres as given: with a y size of 0 the ridge still stands 2 m above
    // its sides.
    terrain.size = {10, 0, 10};
    terrain.setHeights(3, {0, 2, 0, 0, 2, 0, 0, 2, 0});
    return terrain;
}

}  // namespace

TEST(Terrain, GivesTheHeightOfItsSurfaceAtAWorldPoint) {
    PhysicsScene s;
    eng::TerrainCollider& terrain = ridge(s);
    struct Case {
        float x, z, y;
    };
    // The ground climbs 2 m over 5 m, so halfway up at x = -2.5 it is 1 + 1 = 2. A point outside,
    // at x = -50, gets the height of the nearest edge. The y passed in plays no part.
    for (Case c : {Case{0, 0, 3}, Case{-5, -5, 1}, Case{-2.5f, 3, 2}, Case{2.5f, -4, 2}, Case{-50, 0, 1}}) {
        EXPECT_NEAR(terrain.sampleHeight({c.x, 100, c.z}), c.y, 1e-4) << c.x << ", " << c.z;
    }
}

TEST(Terrain, IsSolidWhereItsHeightsSay) {
    PhysicsScene s;
    eng::TerrainCollider& terrain = ridge(s);
    s.t.frames(1);
    // Points on both flanks and on the ridge itself. At x = -4, for instance, ray and sample
    // should agree on 1.4.
    for (float x : {-4.0f, -1.0f, 0.0f, 2.0f}) {
        eng::RaycastHit hit;
        ASSERT_TRUE(eng::Physics::raycast({x, 50, 1.5f}, {0, -1, 0}, hit)) << x;
        EXPECT_NEAR(hit.point.y, terrain.sampleHeight({x, 0, 1.5f}), 1e-3) << x;
    }
}

TEST(Shapes, DegenerateShapesGetNoBodyAndAnErrorLineNamingTheObject) {
    PhysicsScene s;
    struct Case {
        const char* name;
        std::function<void(eng::SceneObject&)> build;
        const char* why;
    };
    const Case cases[] = {
        {"FlatBox",
         [](eng::SceneObject& o) {
             o.addComponent<eng::BoxCollider>().setSize({1, 0, 1});
         },
         "not above zero"},
        {"NegativeBall", [](eng::SceneObject& o) { o.addComponent<eng::SphereCollider>().setRadius(-1); }, "not above zero"},
        {"EmptyMesh", [](eng::SceneObject& o) { o.addComponent<eng::MeshCollider>(); }, "has no triangles"},
        {"BrokenMesh",
         [](eng::SceneObject& o) {
             // The triangle asks for vertex 2, but two vertices make 1 the highest index.
             o.addComponent<eng::MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
         },
         "names a vertex"},
        {"EmptyTerrain", [](eng::SceneObject& o) { o.addComponent<eng::TerrainCollider>(); }, "no triangles"},
    };
    for (const Case& c : cases) {
        eng::SceneObject& o = s.t.object(c.name);
        c.build(o);
        // Checked before any step has run, so the refusal has to be logged while the component is
        // being set up.
        EXPECT_TRUE(s.t.log().contains(std::string("[/") + c.name + "]")) << c.name;
        EXPECT_TRUE(s.t.log().contains(c.why)) << c.name;
        // The component stays on its object after the refusal, it just has no shape in the world.
        EXPECT_FALSE(o.getComponent<eng::Collider>()->inWorld()) << c.name;
    }
    s.t.run(0.5);
    EXPECT_TRUE(s.physics.overlapSphere({0, 0, 0}, 10).empty());
}

TEST(Shapes, AMeshOnAMovingBodyIsRefused) {
    PhysicsScene s;
    eng::SceneObject& o = s.t.object("Rock");
    // Added before the mesh and left non-kinematic, which makes this a moving body by the time the
    // mesh arrives.
    o.addComponent<eng::Rigidbody>();
    o.addComponent<eng::MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    EXPECT_TRUE(s.t.log().contains("[/Rock] MeshCollider is on a moving body"));
}

TEST(Shapes, ScaledObjectsHaveScaledShapes) {
    PhysicsScene s;
    eng::SceneObject& o = s.box("Big", {0, 0, 0}, {1, 1, 1});
    // The helper's collider was made at scale 1. It is removed so that the one measured below is
    // created after the scale is set.
    s.t.world().destroy(*o.getComponent<eng::BoxCollider>());
    s.t.frames(1);
    o.transform().setLocalScale({4, 1, 1});
    o.addComponent<eng::BoxCollider>();
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::raycast({-10, 0, 0}, {1, 0, 0}, hit));
    // The default box is 1 m wide, so a scale of 4 puts its near face at x = -2.
    EXPECT_NEAR(hit.point.x, -2, 1e-3);
}
