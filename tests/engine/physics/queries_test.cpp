/*
 * Checks rays, lines, sphere casts and sphere overlaps against a small fixed scene. The Queries
 * fixture puts a wall and a target behind one another along z and a ball off to the side along x,
 * on two layers, so that masks and lengths pick out different objects. One step runs before the
 * queries, which then only read the world. Results are compared by object name or by the
 * component's address.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_test.h"

using eng::LayerMask;
using eng::RaycastHit;
using testing_support::PhysicsScene;

namespace {

// Seen from (0, 1, 0), the near faces are at 4.5 m for the wall, 9.5 m for the target and 5.5 m
// for the ball, which the distances in the tests rely on.
struct Queries : ::testing::Test {
    PhysicsScene s;
    eng::SceneObject& wall = s.box("Wall", {0, 1, 5}, {4, 2, 1}, 3);
    eng::SceneObject& target = s.box("Target", {0, 1, 10}, {1, 2, 1}, 8);
    eng::Rigidbody& ball = s.ball("Ball", {6, 1, 0}, 0.5f, 8);

    void SetUp() override {
        // Kinematic, so that gravity does not move the ball away from its place.
        ball.isKinematic = true;
        s.t.frames(1);
    }
    std::vector<std::string> overlapNames(eng::Vec3 centre, float radius, LayerMask mask) {
        std::vector<std::string> names;
        for (eng::Collider* c : s.physics.overlapSphere(centre, radius, mask)) names.push_back(c->object().name);
        // Sorted so that the comparisons do not depend on the order in which the query finds
        // things.
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST_F(Queries, ARayReportsItsFirstHitWithPointNormalDistanceColliderAndTransform) {
    RaycastHit hit;
    ASSERT_TRUE(s.physics.raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->object().name, "Wall");
    EXPECT_EQ(hit.transform.get(), &wall.transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3);
    // The wall is a bare collider without a Rigidbody, so the hit has no body to name.
    EXPECT_FALSE(hit.rigidbody);
}

TEST_F(Queries, ARayIgnoresLayersOutsideItsMaskAndStopsAtItsLength) {
    struct Case {
        LayerMask mask;
        float length;
        const char* hits;  // "" for no hit
    };
    // Masked to layer 8, the ray passes through the wall on layer 3 and reaches the target at 9.5
    // m, which a length of 9 falls short of. Nothing is on layer 5.
    const Case cases[] = {
        {LayerMask::all(), 100, "Wall"},
        {LayerMask::of(8), 100, "Target"},
        {LayerMask::of(8), 9, ""},
        {LayerMask::of(5), 100, ""},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = s.physics.raycast({0, 1, 0}, {0, 0, 1}, hit, c.length, c.mask);
        // The name is read after a hit alone, since a miss leaves no collider to ask.
        EXPECT_EQ(found ? hit.collider->object().name : "", c.hits) << "mask " << c.mask.value << " length " << c.length;
    }
}

TEST_F(Queries, ARayHittingABodyNamesTheBody) {
    RaycastHit hit;
    ASSERT_TRUE(s.physics.raycast({0, 1, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.rigidbody.get(), &ball);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3);
}

TEST_F(Queries, ALineStopsAtItsEndPoint) {
    RaycastHit hit;
    // The wall's near face at z = 4.5 lies between the two end points tried here, 4 and 6.
    EXPECT_FALSE(s.physics.linecast({0, 1, 0}, {0, 1, 4}, hit));
    EXPECT_TRUE(s.physics.linecast({0, 1, 0}, {0, 1, 6}, hit));
    EXPECT_EQ(hit.collider->object().name, "Wall");
}

TEST_F(Queries, ASphereOverlapFindsEveryColliderWhoseBoundsReachIntoIt) {
    using Names = std::vector<std::string>;
    // Radii of 4.4 and 4.6 sit on either side of the 4.5 m to the wall's near face.
    EXPECT_EQ(overlapNames({0, 1, 0}, 4.4f, LayerMask::all()), Names{});
    EXPECT_EQ(overlapNames({0, 1, 0}, 4.6f, LayerMask::all()), Names{"Wall"});
    EXPECT_EQ(overlapNames({0, 1, 0}, 12, LayerMask::all()), (Names{"Ball", "Target", "Wall"}));
    EXPECT_EQ(overlapNames({0, 1, 0}, 12, LayerMask::of(8)), (Names{"Ball", "Target"}));
    // A corner of the box's bounds counts, even where the box itself is not.
    EXPECT_EQ(overlapNames({2.5f, 1, 4}, 0.8f, LayerMask::all()), Names{"Wall"});
}

// A sparse layer is looked at member by member, a crowded one through the broadphase:
// the sphere finds the same either way, a layer moved to at run time included.
TEST_F(Queries, ASphereOverlapFindsTheSameInASparseLayerAndInACrowdedOne) {
    using Names = std::vector<std::string>;
    // Ten boxes to a row, 3 m apart, from x = -60 to -33. That is far enough away to stay outside
    // the 12 m spheres around the origin.
    for (int i = 0; i < 60; ++i)
        s.box("Crowd" + std::to_string(i), {static_cast<float>(i % 10) * 3 - 60, 1, (i / 10) * 3.0f}, {1, 1, 1}, 4);
    eng::SceneObject& moved = s.box("Moved", {0, 1, -3}, {1, 1, 1}, 4);
    s.t.frames(1);
    // The neighbours' near faces are 2.5 m away, just inside 2.6. The diagonal one, Crowd11, is
    // about 3.5 m off and is left out.
    EXPECT_EQ(overlapNames({-60, 1, 0}, 2.6f, LayerMask::of(4)), (Names{"Crowd0", "Crowd1", "Crowd10"}));
    EXPECT_EQ(overlapNames({0, 1, 0}, 12, LayerMask::of(8)), (Names{"Ball", "Target"}));
    // One box leaves the crowded layer for the sparse one. After a step it must be found under its
    // new layer and be gone from the old.
    moved.layer = 8;
    s.t.frames(1);
    EXPECT_EQ(overlapNames({0, 1, 0}, 12, LayerMask::of(8)), (Names{"Ball", "Moved", "Target"}));
    EXPECT_EQ(overlapNames({0, 1, 0}, 12, LayerMask::of(4)), Names{});
    // The mask spans a crowded and a sparse layer together, and each object may be listed once.
    EXPECT_EQ(overlapNames({0, 1, 0}, 12, LayerMask{LayerMask::of(4).value | LayerMask::of(8).value}),
              (Names{"Ball", "Moved", "Target"}));
}

TEST_F(Queries, ASphereCastHitsWhatItsWidthTouches) {
    RaycastHit hit;
    // Passes beside the wall's edge with a ray, but not with a sphere of radius 0.5.
    EXPECT_FALSE(s.physics.raycast({2.3f, 1, 0}, {0, 0, 1}, hit, 8, LayerMask::of(3)));
    // The ray passes 0.3 m outside the wall's edge at x = 2, which is less than the sphere's
    // radius.
    ASSERT_TRUE(s.physics.sphereCast({2.3f, 1, 0}, 0.5f, {0, 0, 1}, hit, 8, LayerMask::of(3)));
    EXPECT_EQ(hit.collider->object().name, "Wall");
    // The reported point lies on the wall's edge, not on the line that the sphere's centre
    // follows.
    EXPECT_NEAR(hit.point.x, 2, 0.05);
}

TEST_F(Queries, QueriesMadeOfNonFiniteNumbersAreRefusedWithAnErrorLine) {
    RaycastHit hit;
    float nan = std::nanf("");
    EXPECT_FALSE(s.physics.raycast({nan, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(s.physics.overlapSphere({0, 0, 0}, nan).empty());
    // Both refused calls log a line, besides returning a miss and an empty list.
    EXPECT_EQ(s.t.log().countContaining("not made of finite numbers"), 2u);
}

TEST(BodyQueries, AHitOnABodyOfSeveralCollidersNamesTheColliderThatWasHit) {
    PhysicsScene s;
    eng::SceneObject& cart = s.t.object("Cart");
    auto& front = cart.addComponent<eng::BoxCollider>();
    front.center = {0, 0, 2};
    front.setSize({1, 1, 1});
    auto& back = cart.addComponent<eng::SphereCollider>();
    back.center = {0, 0, -2};
    back.setRadius(0.5f);
    // The body comes last, after both colliders, and still has to take them both in as its parts.
    auto& body = cart.addComponent<eng::Rigidbody>();
    body.isKinematic = true;
    s.t.frames(1);
    // The casts to the base class give both pairs the same type, without which the braced list
    // could not be deduced.
    for (auto [z, expected] :
         {std::pair{2.0f, static_cast<eng::Collider*>(&front)}, std::pair{-2.0f, static_cast<eng::Collider*>(&back)}}) {
        eng::RaycastHit hit;
        ASSERT_TRUE(s.physics.raycast({-5, 0, z}, {1, 0, 0}, hit)) << z;
        EXPECT_EQ(hit.collider.get(), expected) << z;
        EXPECT_EQ(hit.rigidbody.get(), &body);
        // A 0.2 m sphere at one shape's centre lies about 4 m from the other, so exactly one
        // collider may be found, though both belong to the same body.
        auto found = s.physics.overlapSphere({0, 0, z}, 0.2f);
        ASSERT_EQ(found.size(), 1u) << z;
        EXPECT_EQ(found[0], expected);
    }
}
