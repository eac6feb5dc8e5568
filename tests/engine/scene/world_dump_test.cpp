/*
 * Loads one small scene and checks the JSON that the world dump makes of it: the clock values, the
 * objects in depth-first order, and each component with its fields. References appear as paths, or
 * as null when there is nothing to point at. The fixture loads the scene and runs some frames
 * before each test body, so the tests start from a running world. Two lookup helpers find a scene
 * by name and an object by path in the dump.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world_dump.h"
#include "scene_test.h"

using nlohmann::json;

namespace {

// The file is called Menu but the scene names itself MainMenu, and the dump is searched by the
// latter. The ten frames move the clock on, which the test for a level time above 0 needs.
struct DumpWorld : scene_test::SceneTest {
    DumpWorld() {
        write("scenes/Menu.json", R"({ "name": "MainMenu", "objects": [
            { "name": "Canvas", "layer": "UI", "position": [1, 0, 0],
              "components": [ { "type": "TestGauge", "level": 0.5, "label": "title" } ],
              "children": [
                { "name": "Play", "position": [0, 2, 0],
                  "components": [ { "type": "TestLink", "target": "/Canvas", "gauge": "/Canvas#TestGauge", "extras": [ "/Floor" ] } ] },
                { "name": "Hidden", "active": false, "children": [ { "name": "Deep", "tag": "Secret" } ] } ] },
            { "name": "Floor" } ] })");
        EXPECT_TRUE(eng::Scenes::loadNow("Menu"));
        t.frames(10);
    }
};

// Returns a reference into `dump`, so the dump must outlive it. A missing scene throws, which
// gtest reports as a failure of the test.
const json& sceneNamed(const json& dump, const std::string& name) {
    for (const auto& scene : dump["scenes"])
        if (scene["name"] == name) return scene;
    throw std::runtime_error("no scene " + name + " in the dump");
}

const json& objectAt(const json& scene, const std::string& path) {
    for (const auto& o : scene["objects"])
        if (o["path"] == path) return o;
    throw std::runtime_error("no object " + path + " in the dump");
}

}  // namespace

TEST_F(DumpWorld, ListEveryObjectDepthFirstWithItsComponents) {
    // 0.5 is exact in binary, so the float can be compared with the dumped number directly.
    world().clock().setTimeScale(0.5f);
    json dump = eng::dumpWorld(world());
    EXPECT_EQ(dump["timeScale"], 0.5);
    EXPECT_NEAR(dump["levelTime"].get<double>(), world().clock().levelTime(), 1e-9);
    EXPECT_GT(dump["levelTime"].get<double>(), 0);

    const json& menu = sceneNamed(dump, "MainMenu");
    std::vector<std::string> paths;
    for (const auto& o : menu["objects"]) paths.push_back(o["path"]);
    // A parent comes before its children, and a whole branch before the next sibling: Deep is
    // listed ahead of Floor. Inactive objects are listed too.
    EXPECT_EQ(paths, (std::vector<std::string>{"/Canvas", "/Canvas/Play", "/Canvas/Hidden", "/Canvas/Hidden/Deep", "/Floor"}));

    const json& canvas = objectAt(menu, "/Canvas");
    EXPECT_EQ(canvas["layer"], 5);
    EXPECT_EQ(canvas["tag"], "Untagged");
    // The entire array is compared, so fields that the scene left out must appear with their
    // defaults, such as count 0 and mood "Calm".
    EXPECT_EQ(canvas["components"],
              json::parse(R"([{ "type": "TestGauge", "enabled": true, "fields": { "level": 0.5, "count": 0, "label": "title",
                  "lit": false, "color": [1, 1, 1, 1], "offset": [0, 0, 0], "mood": "Calm" } }])"))
        << "transforms are not listed";

    const json& play = objectAt(menu, "/Canvas/Play");
    // Canvas stands at [1, 0, 0] and Play at [0, 2, 0] relative to it, which adds up to [1, 2, 0].
    EXPECT_EQ(play["position"], json::parse("[1, 2, 0]")) << "positions are in world space";
    // A reference to a component adds "#" and its type to the object's path. The scene sets no
    // anchor, so that one is null.
    EXPECT_EQ(play["components"][0]["fields"],
              json::parse(R"({ "target": "/Canvas", "gauge": "/Canvas#TestGauge", "anchor": null, "extras": ["/Floor"] })"));

    const json& deep = objectAt(menu, "/Canvas/Hidden/Deep");
    EXPECT_EQ(objectAt(menu, "/Canvas/Hidden")["active"], false);
    // Deep's own flag is still on; it is its parent Hidden that is off, so only the hierarchy
    // value is false.
    EXPECT_EQ(deep["active"], true);
    EXPECT_EQ(deep["activeInHierarchy"], false);
    EXPECT_EQ(deep["tag"], "Secret");
}

TEST_F(DumpWorld, WriteReferencesToDestroyedObjectsAsNull) {
    // Play's extras list points at Floor. A frame runs between the destroy and the dump.
    world().destroy(*world().find("/Floor"));
    t.frames(1);
    json dump = eng::dumpWorld(world());
    const json& play = objectAt(sceneNamed(dump, "MainMenu"), "/Canvas/Play");
    // The list keeps its length: the dead entry becomes null and is not dropped.
    EXPECT_EQ(play["components"][0]["fields"]["extras"], json::parse("[null]"));
}

TEST_F(DumpWorld, WriteTheDumpToAFileOrSayWhyNot) {
    std::filesystem::path file = content_.path() / "dump.json";
    ASSERT_TRUE(eng::writeDump(world(), file));
    // No frame runs between writing the file and this second dump, so the clock values agree as
    // well.
    EXPECT_EQ(json::parse(std::ifstream(file)), eng::dumpWorld(world()));

    // Missing folders are not created for the caller; the write returns false and the log says
    // why.
    EXPECT_FALSE(eng::writeDump(world(), content_.path() / "no" / "such" / "folder" / "dump.json"));
    EXPECT_TRUE(t.log().contains("cannot write the world dump"));
}
