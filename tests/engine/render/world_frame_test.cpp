/*
 * Sets up small scenes and inspects the frame description the renderer builds from them: views,
 * batches, lights, shadow casters and effects, with no window or GPU involved. Most tests place
 * props ahead of a camera at the origin looking along +z, then call frame() once everything is
 * set. The rest cover the camera's own mapping and choice of main camera, and the built-in
 * textures.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "support/test_world.h"

namespace {

struct Scene : ::testing::Test {
    testing_support::TestWorld t;
    eng::Camera& camera = t.object("Camera").addComponent<eng::Camera>();

    // Returns the renderer so a test can still change its colour, texture or flags; such changes
    // count as long as they are made before frame() is called.
    eng::MeshRenderer& prop(eng::Vec3 at, const std::string& mesh = "box", int layer = 0) {
        auto& o = t.object("Prop");
        o.layer = layer;
        o.transform().setPosition(at);
        auto& r = o.addComponent<eng::MeshRenderer>();
        r.mesh.name = mesh;
        return r;
    }
    // Builds straight from the scene as it stands, without running a game frame first, so nothing
    // moves between the setup and the checks.
    eng::WorldFrame frame() { return t.world().service<eng::Renderer>().buildWorld(); }
};

}  // namespace

TEST_F(Scene, PropsOfOneRecipeAndMaterialShareOneDrawCall) {
    // Fifteen rows of twenty: x runs from -10 to 9 and z from 10 (i = 0) to 24 (i = 299), which
    // are the front and back depths checked below.
    for (int i = 0; i < 300; ++i)
        prop({static_cast<float>(i % 20) - 10, 0, 10.f + static_cast<float>(i / 20)}).color = {1, 0, 0, 1};
    prop({0, 0, 5}, "sphere");
    // The same box mesh with another texture is another material, so it cannot join the crates'
    // batch.
    prop({1, 0, 5}).texture.name = "checker";
    eng::WorldFrame f = frame();
    ASSERT_EQ(f.views.size(), 1u);
    ASSERT_EQ(f.views[0].batches.size(), 3u);
    // Nearest first: the sphere, the chequered box, then the 300 crates from 10 m on.
    EXPECT_EQ(f.views[0].batches[0].mesh, &eng::MeshLibrary::get("sphere"));
    const auto& crates = f.views[0].batches[2].instances;
    ASSERT_EQ(crates.size(), 300u);
    // Column 3 of the matrix holds the position, and its element 2 is z.
    EXPECT_FLOAT_EQ(crates.front().model[3][2], 10);
    EXPECT_FLOAT_EQ(crates.back().model[3][2], 24);
    EXPECT_EQ(f.drawCalls(), 3u);
}

TEST_F(Scene, WhatTheCameraCannotSeeIsLeftOut) {
    prop({0, 0, -5});                    // behind
    prop({0, 0, 2000});                  // beyond the far plane
    prop({50, 0, 5});                    // far off to the side
    prop({0, 0, 5}, "box", 8);           // a layer the camera skips
    prop({0, 0, 5}).transparent = true;  // the only one drawn
    // Clears bit 8 alone, so the camera skips layer 8 and still draws layer 0, where the other
    // props are.
    camera.cullingMask = ~(1 << 8);
    eng::WorldFrame f = frame();
    ASSERT_EQ(f.views[0].batches.size(), 1u);
    // Only one prop was made transparent, so the flag shows which of the five survived.
    EXPECT_TRUE(f.views[0].batches[0].transparent);
}

TEST_F(Scene, CamerasDrawInDepthOrderAndOpaqueBeforeTransparent) {
    auto& weapon = t.object("WeaponCamera").addComponent<eng::Camera>();
    weapon.depth = 1;
    weapon.clearFlags = eng::ClearFlags::Depth;
    camera.depth = -1;
    // The transparent box is nearer than the sphere, so sorting by distance alone would put it
    // first. It has to come after the opaque sphere in order to blend over it.
    prop({0, 0, 5}).transparent = true;
    prop({0, 0, 6}, "sphere");
    eng::WorldFrame f = frame();
    ASSERT_EQ(f.views.size(), 2u);
    EXPECT_EQ(f.views[0].clear, eng::ClearFlags::SolidColor);
    EXPECT_EQ(f.views[1].clear, eng::ClearFlags::Depth);
    EXPECT_FALSE(f.views[0].batches[0].transparent);
    EXPECT_TRUE(f.views[0].batches[1].transparent);
}

// The sphere's bounding radius is about 0.87 m, so 30 radii are about 26 m and 60 about 52 m: the
// balls at 5, 40 and 100 m fall in three different steps. Each step is a mesh of its own, hence
// four batches with the box.
TEST_F(Scene, RoundMeshesFarAwayAreDrawnWithFewerSegments) {
    const std::string ball = "sphere(segments=32)";
    prop({0, 0, 5}, ball);
    prop({0, 0, 40}, ball);    // past 30 radii of its bounds: half the segments
    prop({0, 0, 100}, ball);   // past 60: a quarter
    prop({0, 0, 100}, "box");  // a box has nothing to spare
    eng::WorldFrame f = frame();
    ASSERT_EQ(f.views[0].batches.size(), 4u);
    std::vector<std::size_t> vertices;
    for (const auto& b : f.views[0].batches) vertices.push_back(b.mesh->vertices.size());
    EXPECT_GT(vertices[0], vertices[1]);
    EXPECT_GT(vertices[1], vertices[2]);
    EXPECT_EQ(vertices[3], eng::MeshLibrary::get("box").vertices.size());
    EXPECT_EQ(f.views[0].batches[2].mesh->radius, f.views[0].batches[0].mesh->radius) << "the same outline";
}

TEST_F(Scene, OnlyCastersWhoseShadowCanFallInTheViewGoIntoTheShadowPass) {
    // The sun shines forward, down and to the left.
    auto& sun = t.object("Sun");
    // For every metre it drops, this light travels about 0.42 m to the left and 0.73 m forward, so
    // a caster right of the view can still shade it while one on the left cannot.
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<eng::Light>().lightType = eng::LightType::Directional;
    prop({0, 0, 10});                                // a crate in front
    prop({12, 0, 10});                               // off to the right, its shadow falling into the view
    prop({0, -1, 10}, "plane").castShadows = false;  // the ground they stand on
    prop({0, 0, 400});                               // far beyond the sun's box
    prop({0, 0, -10});                               // behind the camera, its shadow falling behind too
    prop({-15, 0, 10});                              // off to the left, its shadow falling further left
    eng::WorldFrame f = frame();
    ASSERT_TRUE(f.shadow.on);
    std::vector<std::pair<float, float>> casters;  // where they stand, x and z
    // Casters are batched by mesh like the visible props, so the positions are read from the
    // instances inside each batch.
    for (const auto& b : f.shadow.casters)
        for (const auto& i : b.instances) casters.emplace_back(i.model[3][0], i.model[3][2]);
    EXPECT_EQ(casters, (std::vector<std::pair<float, float>>{{0, 10}, {12, 10}}));
}

// Lamps rank by their distance less their range. The floodlight scores about 105 - 120 = -15,
// ahead of the nearest lamp at about 5 - 10 = -5. Eight fit, so the ordinary lamps from 75 m on
// drop out.
TEST_F(Scene, WithMoreLampsThanTheShaderTakesThoseReachingNearestTheCameraWin) {
    // Twelve lamps along the road ahead, 10 m apart; the one 105 m away is a floodlight.
    for (int i = 0; i < 12; ++i) {
        auto& lamp = t.object("Lamp");
        lamp.transform().setPosition({0, 3, 5.f + 10.f * static_cast<float>(i)});
        lamp.addComponent<eng::Light>().range = i == 10 ? 120.f : 10.f;
    }
    eng::WorldFrame f = frame();
    std::vector<float> at;
    for (const auto& l : f.lights) at.push_back(l.position.z);
    EXPECT_EQ(at, (std::vector<float>{105, 5, 15, 25, 35, 45, 55, 65}));
}

TEST_F(Scene, LinesBecomeOneStripOfQuads) {
    auto& line = t.object("Line").addComponent<eng::LineRenderer>();
    line.setPositionCount(4);
    for (std::size_t i = 0; i < 4; ++i) line.setPosition(i, {static_cast<float>(i), 0, 5});
    // Four positions give indices 0 to 3; setting one past them throws and does not lengthen the
    // line.
    EXPECT_THROW(line.setPosition(4, {}), std::out_of_range);
    eng::WorldFrame f = frame();
    // Four points make three segments, each a quad of two triangles, so 18 vertices.
    EXPECT_EQ(f.views[0].effects.at("white").size(), 3u * 6u);
}

TEST_F(Scene, WorldPointsMapToScreenPixelsAndBack) {
    camera.transform().setPosition({0, 1, 0});
    struct Case {
        eng::Vec3 world;
        float x, y, z;
    };
    // The middle of a 1280 by 720 screen. A point straight behind the camera lands on the same
    // pixel as one in front, so callers must look at the sign of z before using x and y.
    const Case cases[] = {
        {{0, 1, 10}, 640, 360, 10}, {{0, 1, -10}, 640, 360, -10},  // behind: negative distance
    };
    for (const Case& c : cases) {
        eng::Vec3 s = camera.worldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.x, 0.01);
        EXPECT_NEAR(s.y, c.y, 0.01);
        EXPECT_NEAR(s.z, c.z, 1e-3);
    }
    eng::Vec3 rightUp = camera.worldToScreenPoint({2, 2, 10});
    EXPECT_GT(rightUp.x, 640);  // +x is to the right
    EXPECT_LT(rightUp.y, 360);  // up is toward the top of the screen
    // The z of the screen point is its distance from the camera, without which a pixel would stand
    // for a whole ray; passing the result back unchanged therefore recovers the point.
    eng::Vec3 back = camera.screenToWorldPoint(rightUp);
    EXPECT_NEAR(back.x, 2, 1e-3);
    EXPECT_NEAR(back.y, 2, 1e-3);
    EXPECT_NEAR(back.z, 10, 1e-3);
}

TEST(Textures, AnUnknownNameReadsAsMagentaWithOneErrorLine) {
    testing_support::TestWorld t;
    auto& library = eng::TextureLibrary::current();
    const eng::Pixels& first = library.get("no_such_texture_here");
    library.get("no_such_texture_here");
    EXPECT_EQ(first.rgba[0], 255);
    EXPECT_EQ(first.rgba[1], 0);
    EXPECT_EQ(first.rgba[2], 255);
    EXPECT_EQ(t.log().countContaining("texture: [no_such_texture_here] unknown, using magenta"), 1u);
    EXPECT_EQ(library.get("black").rgba[0], 0);
    EXPECT_EQ(library.get("white").rgba[0], 255);
}

TEST(Textures, TheVignetteIsClearInTheMiddleAndOpaqueInTheCorners) {
    testing_support::TestWorld t;
    const eng::Pixels& v = eng::TextureLibrary::current().get("vignette");
    auto alphaAt = [&](int x, int y) { return v.rgba[static_cast<std::size_t>((y * v.width + x) * 4 + 3)]; };
    EXPECT_EQ(alphaAt(v.width / 2, v.height / 2), 0);
    EXPECT_GT(alphaAt(0, 0), 240);
    // Halfway down the image, the left edge must be darker than a point midway to the centre: the
    // alpha grows outward.
    EXPECT_GT(alphaAt(0, v.height / 2), alphaAt(v.width / 4, v.height / 2));
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST_F(Scene, TheMainCameraIsTheTaggedOneElseTheLowestEnabledDepth) {
    auto& low = t.object("Low").addComponent<eng::Camera>();
    low.depth = -2;
    EXPECT_EQ(eng::Camera::main(), &low);
    low.setEnabled(false);
    EXPECT_EQ(eng::Camera::main(), &camera);

    eng::SceneObject& eye = t.object("Eye");
    eye.tag = "MainCamera";
    auto& tagged = eye.addComponent<eng::Camera>();
    // The highest depth of the three, so only the tag can make this camera the main one.
    tagged.depth = 5;
    EXPECT_EQ(eng::Camera::main(), &tagged);
    eye.setActive(false);
    EXPECT_EQ(eng::Camera::main(), &camera);
    eye.setActive(true);
    t.world().destroy(eye);
    // The destroyed object gets a frame to go before the main camera is looked up again.
    t.frames(1);
    EXPECT_EQ(eng::Camera::main(), &camera);
}

TEST_F(Scene, TheQualityTakesAwayShadowsDistanceAndParticlesAndScalesTheDrawnSize) {
    auto& sun = t.object("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<eng::Light>().lightType = eng::LightType::Directional;
    prop({0, 0, 10});
    prop({0, 0, 100});
    auto& smoke = t.object("Smoke").addComponent<eng::ParticleSystem>();
    smoke.object().transform().setPosition({0, 0, 5});
    smoke.playOnAwake = false;
    smoke.maxParticles = 100;
    t.frames(1);
    smoke.emit(40);

    eng::Renderer& renderer = t.world().service<eng::Renderer>();
    // No game frame runs between the two calls, so the scene and its particles are identical and
    // any difference comes from the quality alone.
    auto drawn = [&](const eng::RenderQuality& q) {
        renderer.setQuality(q);
        return frame();
    };
    auto instances = [](const eng::WorldFrame& f) { return f.views.at(0).batches.at(0).instances.size(); };
    // A particle is drawn as two triangles, six vertices.
    auto particles = [](const eng::WorldFrame& f) { return f.views.at(0).effects.at("soft").size() / 6; };

    const eng::WorldFrame full = drawn({});
    EXPECT_TRUE(full.shadow.on);
    EXPECT_EQ(instances(full), 2u);
    EXPECT_EQ(particles(full), 40u);
    EXPECT_FALSE(full.fog);
    EXPECT_EQ(full.size.width, 1280);

    // Each value is picked to show in the checks: a quarter of 40 particles is 10, 60 m lies
    // between the boxes at 10 and 100 m, and half of 1280 by 720 is 640 by 360. The fog minimum
    // turns fog on although the scene has none.
    eng::RenderQuality low;
    low.shadows = false;
    low.particleShare = 0.25f;
    low.drawDistance = 60;
    low.fogAtLeast = 0.03f;
    low.renderScale = 0.5f;
    low.gamma = 1.4f;
    const eng::WorldFrame cut = drawn(low);
    EXPECT_FALSE(cut.shadow.on);
    EXPECT_EQ(instances(cut), 1u) << "the box 100 m off is beyond the draw distance";
    EXPECT_EQ(particles(cut), 10u);
    EXPECT_TRUE(cut.fog);
    EXPECT_FLOAT_EQ(cut.fogDensity, 0.03f);
    EXPECT_FLOAT_EQ(cut.fogColor.r, camera.backgroundColor.r) << "a fog the scene has not chosen takes the sky's colour";
    EXPECT_EQ(cut.size.width, 640);
    EXPECT_EQ(cut.size.height, 360);
    EXPECT_FLOAT_EQ(cut.gamma, 1.4f);
}
