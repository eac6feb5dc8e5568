/*
 * Loads small radar scenes from JSON made in memory and checks where the map controller puts its
 * markers' icons, how it fades, hides and turns them, and what is logged when a part is absent.
 * RadarScene::load() builds the description, reads it with the engine's scene reader and makes it
 * the active scene. The tests then run frames and look at an icon through its marker's
 * markerImage. World x and z become the icon's x and y.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_file.h"
#include "game/progress/map_canvas_controller.h"
#include "game/progress/map_marker.h"
#include "support/test_world.h"

namespace {

using rotline::MapCanvasController;
using rotline::MapMarker;

// A radar 200 units across whose map area is 180 across: icons 6.5 wide sit within
// 90 − 3.25 units of its centre.
constexpr float kUsable = 90 - 3.25f;

// The name is pasted into the JSON text as it is, so it must hold no quotes or backslashes. Icons
// is anchored from corner to corner and so takes the size of Inner, the 180-unit map area.
nlohmann::json radar(const std::string& name) {
    return nlohmann::json::parse(R"({ "name": ")" + name + R"(", "components": [
        { "type": "RectTransform", "sizeDelta": [200, 200] },
        { "type": "MapCanvasController", "playerTransform": "/Player" } ],
      "children": [
        { "name": "Inner", "components": [{ "type": "RectTransform", "sizeDelta": [180, 180] }, { "type": "InnerMap" }],
          "children": [{ "name": "Icons", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] }, { "type": "MarkerGroup" }] }] },
        { "name": "Arrow", "components": [{ "type": "RectTransform", "sizeDelta": [20, 20] },
                                          { "type": "Image", "sprite": "arrow" }, { "type": "MapArrow" }] } ] })");
}

struct RadarScene {
    testing_support::TestWorld t;

    // The player at the origin, the radars on a canvas, one marker per position.
    void load(const std::vector<eng::Vec3>& markers, int radars = 1) {
        nlohmann::json canvas = {
            {"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", nlohmann::json::array()}};
        // With no radars the canvas stays empty, which is how a test gets markers without a
        // controller.
        for (int i = 0; i < radars; ++i) canvas["children"].push_back(radar("Radar" + std::to_string(i)));
        nlohmann::json objects = {{{"name", "Player"}}, canvas};
        // Targets are numbered from 0 in the order of the positions, and marker(i) and icon(i)
        // rely on that numbering.
        for (std::size_t i = 0; i < markers.size(); ++i)
            objects.push_back({{"name", "Target" + std::to_string(i)},
                               {"position", {markers[i].x, markers[i].y, markers[i].z}},
                               {"components", {{{"type", "MapMarker"}, {"markerSprite", "circle"}}}}});
        std::vector<std::string> errors;
        auto scene = eng::readScene({{"name", "Radar"}, {"objects", objects}}, "Radar.json", errors);
        // Throwing ends the test at once, with the reader's first error as its text, so nothing
        // runs on a scene that did not load.
        if (!scene) throw std::runtime_error(errors.front());
        t.world().setActiveScene(t.world().addScene(std::move(scene)));
    }
    // Always the first radar, so load() must have made at least one.
    MapCanvasController& controller() { return *t.world().find("/Canvas/Radar0")->getComponent<MapCanvasController>(); }
    MapMarker* marker(int i) {
        eng::SceneObject* o = t.world().find("/Target" + std::to_string(i));
        // Null once the target object is gone. Tests use this to see that a marker removed its own
        // object, so the result has to be checked before use where that can happen.
        return o ? o->getComponent<MapMarker>() : nullptr;
    }
    // Needs a living marker that already has its image, so call it after frames have run.
    eng::SceneObject& icon(int i) { return marker(i)->markerImage->object(); }
};

// The scene is a plain struct mixed into the fixture, so the table test below can also make a new
// one for each row.
struct Radar : ::testing::Test, RadarScene {};

}  // namespace

TEST_F(Radar, PlacesFadesAndHidesIconsByDistance) {
    struct Case {
        const char* what;
        bool hideOutOfRadius;
        float maxRadarDistance;
        eng::Vec3 at;
        bool shown;
        eng::Vec2 icon;  // local position, when shown
        float opacity;
    };
    // The radar radius is 10 here and kUsable is 86.75. A marker at z = 8 sits at 8 / 10 of that,
    // y = 69.4. With hiding off and a largest distance of 20, a marker beyond the radius stays on
    // the rim and its opacity falls across the band: at 15 it is (20 - 15) / (20 - 10) = 0.5,
    // while at 19 it would be 0.1 and is held at 0.3. Past 20 the icon goes. Height does not
    // count, so 50 units straight up is still the centre.
    const Case cases[] = {
        {"beyond the radius, hidden by default", true, 10, {12, 0, 0}, false, {}, 0},
        {"inside, at its scaled distance", true, 10, {0, 0, 8}, true, {0, 0.8f * kUsable}, 1},
        {"to the right", true, 10, {5, 0, 0}, true, {0.5f * kUsable, 0}, 1},
        {"beyond, pinned to the rim and faded", false, 20, {-15, 0, 0}, true, {-kUsable, 0}, 0.5f},
        {"faded no fainter than the minimum", false, 20, {0, 0, -19}, true, {0, -kUsable}, 0.3f},
        {"past the largest distance", false, 20, {21, 0, 0}, false, {}, 0},
        {"no band between the two distances", false, 10, {10.5f, 0, 0}, false, {}, 0},
        {"straight above the player", true, 10, {0, 50, 0}, true, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        // A new world for each row, so no icon or setting carries over from the row before.
        RadarScene r;
        r.load({c.at});
        r.controller().hideOutOfRadius = c.hideOutOfRadius;
        r.controller().maxRadarDistance = c.maxRadarDistance;
        r.t.frames(2);
        ASSERT_TRUE(r.marker(0)) << c.what;
        EXPECT_EQ(r.icon(0).activeSelf(), c.shown) << c.what;
        // A hidden icon's position and opacity are not part of the contract, so those columns are
        // left empty in the table.
        if (!c.shown) continue;
        eng::Vec3 p = r.icon(0).transform().localPosition();
        EXPECT_NEAR(p.x, c.icon.x, 1e-3) << c.what;
        EXPECT_NEAR(p.y, c.icon.y, 1e-3) << c.what;
        EXPECT_NEAR(r.marker(0)->markerImage->color.a, c.opacity, 1e-4) << c.what;
    }
}

TEST_F(Radar, MeasuresItsMapAreaAndScalesBothDistances) {
    // At 15 the marker is outside the unscaled radius of 10, so it can show at 15 / 20 of the way
    // only if the scale of 2 is applied. That puts y at about 65.06.
    load({{0, 0, 15}});
    EXPECT_FLOAT_EQ(controller().innerMapRadius, 90);
    controller().scale = 2;  // R = 20: the marker sits three quarters of the way out
    t.frames(2);
    EXPECT_NEAR(icon(0).transform().localPosition().y, 0.75f * kUsable, 1e-3);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST_F(Radar, ATargetSwitchedOffLosesItsIconOnTheNextFrame) {
    load({{0, 0, 3}});
    t.frames(2);
    EXPECT_TRUE(icon(0).activeSelf());
    // Only the flag changes; the marker and its object stay, and the controller has to notice by
    // itself within one frame.
    marker(0)->isActive = false;
    t.frames(1);
    EXPECT_FALSE(icon(0).activeSelf());
}

TEST_F(Radar, TurnsTheArrowOrTheWholeMapWithThePlayer) {
    load({{0, 0, 3}});
    t.world().find("/Player")->transform().setEulerAngles({0, 90, 0});
    t.frames(2);
    auto& arrow = t.world().find("/Canvas/Radar0/Arrow")->transform();
    // A turn of 90 to the right is -90 about the canvas z axis, where positive angles run
    // counterclockwise. Rotations are compared by the angle between them, since one rotation can
    // be written as different Euler angles.
    EXPECT_NEAR(eng::angle(arrow.rotation(), eng::Quat::euler({0, 0, -90})), 0, 0.1);

    // Now the map takes the turn, in the opposite direction, and the arrow goes back to upright.
    controller().rotateMap = true;
    t.frames(1);
    EXPECT_NEAR(eng::angle(controller().transform().rotation(), eng::Quat::euler({0, 0, 90})), 0, 0.1);
    EXPECT_NEAR(eng::angle(arrow.rotation(), eng::Quat::identity()), 0, 0.1);
    EXPECT_NEAR(eng::angle(icon(0).transform().rotation(), eng::Quat::identity()), 0, 0.1);  // icons stay upright
}

TEST_F(Radar, TwoRadarsInOneSceneLeaveTheTargetsWithoutObjects) {
    load({{0, 0, 3}, {4, 0, 0}}, 2);
    t.frames(2);
    // The target objects themselves are gone, not just their markers, as marker() finds nothing
    // under their paths.
    EXPECT_EQ(marker(0), nullptr);
    EXPECT_EQ(marker(1), nullptr);
    EXPECT_EQ(t.log().countContaining("You have more than one MapCanvasController in the scene."), 2u);
    EXPECT_EQ(t.world().find("/Marker"), nullptr);  // their icons went with them
}

TEST_F(Radar, WithoutARadarMarkersRemoveThemselves) {
    load({{0, 0, 3}}, 0);
    t.frames(2);
    EXPECT_EQ(marker(0), nullptr);
    EXPECT_TRUE(t.log().contains("You should add Map prefab to your canvas"));
}

TEST_F(Radar, ADestroyedMarkerTakesItsIconWithIt) {
    load({{0, 0, 3}});
    t.frames(2);
    // Taken before the target is destroyed, because icon(0) goes through the marker. The Ref turns
    // false once its object no longer exists.
    eng::Ref<eng::SceneObject> shown = icon(0);
    t.world().destroy(*t.world().find("/Target0"));
    t.frames(1);
    EXPECT_FALSE(shown);
}

TEST(RadarParts, NameWhatIsMissing) {
    testing_support::TestWorld t;
    auto& o = t.object("Radar");
    // These four lines are logged as soon as the component is added, with no frame run. The texts
    // must match the log letter for letter, odd spelling included.
    o.addComponent<MapCanvasController>();
    for (const char* line :
         {"You must specify the player transform", "InnerMap component is missing from children",
          "MapArrow component is missing from children", "MerkerGroup component is missing. It must be a child of InnerMap"})
        EXPECT_TRUE(t.log().contains(line)) << line;
    auto& arrow = t.object("Arrow").addComponent<rotline::MapArrow>();
    // The object has no RectTransform, so the arrow reports it and returns null.
    EXPECT_EQ(arrow.ArrowRect(), nullptr);
    EXPECT_TRUE(t.log().contains("RectTransform not found. MapArrow script must by attached to an Image."));
    auto& marker = t.object("Target").addComponent<MapMarker>();
    (void)marker;
    // Unlike the lines above, the sprite message is looked for after a frame has run.
    t.frames(1);
    EXPECT_TRUE(t.log().contains(" Please, specify the marker sprite."));
}
