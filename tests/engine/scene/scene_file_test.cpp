/*
 * Reads scene files from text the tests write and checks both outcomes: a built scene whose
 * objects, fields and references match, or errors that name the file and the place in it. The
 * first fixture calls readSceneFile directly, so its scenes stay outside the world until a test
 * adds them. The parameterised tests go through Scenes::loadNow with a table of broken files, to
 * show that a refused file leaves the current scene and the hook trace untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"
#include "scene_test.h"

using scene_test::Gauge;
using scene_test::Link;
using scene_test::Mood;
using Trace = std::vector<std::string>;

namespace {

struct SceneFiles : scene_test::SceneTest {
    // Writes the text as scenes/NAME.json and parses it, expecting no errors. A failed expectation
    // does not stop the test, so callers assert the returned scene before using it.
    std::unique_ptr<eng::Scene> read(const std::string& name, const std::string& text) {
        auto scene = eng::readSceneFile(write("scenes/" + name + ".json", text), errors);
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        return scene;
    }
    // Shared by the reads of one test; googletest builds a new fixture for each test, so it starts
    // empty.
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(SceneFiles, BuildObjectsChildrenAndFieldsWithoutRunningHooks) {
    // The scene's own name, Backyard, differs from the file's, Yard, so the name check below shows
    // which of the two wins.
    auto scene = read("Yard", R"({ "name": "Backyard", "objects": [
        { "name": "Canvas", "layer": "UI", "tag": "Menu", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "components": [
            { "type": "TestGauge", "level": 0.5, "count": 3, "label": "hp", "lit": true,
              "color": [0, 0, 0, 0.6], "offset": [1, 0, 0], "mood": "Angry" },
            { "type": "TestGauge", "enabled": false } ],
          "children": [ { "name": "Panel", "active": false, "layer": 8 }, { "name": "Title" } ] },
        { "name": "Ground", "components": [ { "type": "Tracer" } ] } ] })");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name(), "Backyard");
    ASSERT_EQ(scene->roots().size(), 2u);

    eng::SceneObject& canvas = *scene->roots()[0];
    EXPECT_EQ(canvas.name, "Canvas");
    // The file gives the name UI, which the reader turns into its number; Panel below gives its
    // number 8 directly.
    EXPECT_EQ(canvas.layer, 5);
    EXPECT_EQ(canvas.tag, "Menu");
    EXPECT_EQ(canvas.transform().localPosition(), (eng::Vec3{1, 2, 3}));
    EXPECT_LT(eng::angle(canvas.transform().localRotation(), eng::Quat::euler({0, 90, 0})), 0.1f);
    EXPECT_EQ(canvas.transform().localScale(), (eng::Vec3{2, 2, 2}));

    auto gauges = canvas.getComponents<Gauge>();
    ASSERT_EQ(gauges.size(), 2u);
    EXPECT_FLOAT_EQ(gauges[0]->level, 0.5f);
    EXPECT_EQ(gauges[0]->count, 3);
    EXPECT_EQ(gauges[0]->label, "hp");
    EXPECT_TRUE(gauges[0]->lit);
    EXPECT_EQ(gauges[0]->color, (eng::Color{0, 0, 0, 0.6f}));
    EXPECT_EQ(gauges[0]->offset, (eng::Vec3{1, 0, 0}));
    EXPECT_EQ(gauges[0]->mood, Mood::Angry);
    EXPECT_TRUE(gauges[0]->enabled());
    EXPECT_FALSE(gauges[1]->enabled());

    ASSERT_EQ(canvas.transform().childCount(), 2u);
    eng::SceneObject& panel = canvas.transform().child(0).object();
    EXPECT_EQ(panel.path(), "/Canvas/Panel");
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(panel.layer, 8);
    EXPECT_EQ(canvas.transform().child(1).object().name, "Title");

    EXPECT_TRUE(trace().empty());
    // Hooks start here, when the world takes over the scene. Ground alone holds a Tracer, so its
    // two hooks are the whole trace.
    world().addScene(std::move(scene));
    EXPECT_EQ(trace(), (Trace{"Ground.create", "Ground.enable"}));
}

TEST_F(SceneFiles, AcceptLayerNamesTheGameAdds) {
    // The name must be known to the world before the file is read, as names become numbers during
    // reading.
    ASSERT_TRUE(world().service<eng::Layers>().names.add(9, "Zombies"));
    auto scene =
        read("Horde",
             R"({ "objects": [ { "name": "Walker", "layer": "Zombies" }, { "name": "Ghost", "layer": "Ignore Raycast" } ] })");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->find("/Walker")->layer, 9);
    EXPECT_EQ(scene->find("/Ghost")->layer, 2);
    EXPECT_EQ(eng::layerIndex("Water"), 4);
    {
        // Another world has only its own names.
        eng::World other;
        // layerName and layerIndex take no world. While this second one lives they answer from it,
        // and once the block ends they answer from the fixture's world again.
        EXPECT_EQ(eng::layerName(9), "");
        EXPECT_EQ(eng::layerIndex("Zombies"), -1);
    }
    EXPECT_EQ(eng::layerName(9), "Zombies");
}

TEST_F(SceneFiles, NameTheSceneAfterTheFileWhenItHasNoName) {
    auto scene = read("Cellar", R"({ "objects": [] })");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name(), "Cellar");
}

TEST_F(SceneFiles, ResolveAbsoluteRelativeAndTypedReferences) {
    // All three links sit on Probe, so relative paths start there: ../Muzzle is its sibling
    // /Gun/Muzzle, ./Sight is its child, .. is Gun and . is Probe itself. A #TestGauge ending
    // picks that component on the object the path leads to.
    auto scene = read("Range", R"({ "objects": [
        { "name": "Gun", "components": [ { "type": "TestGauge" } ], "children": [
            { "name": "Muzzle" },
            { "name": "Probe", "children": [ { "name": "Sight" } ], "components": [
                { "type": "TestLink", "target": "/Gun/Muzzle", "gauge": "/Gun#TestGauge", "anchor": "../Muzzle" },
                { "type": "TestLink", "target": "./Sight", "gauge": "..", "extras": [ "/Target", ".", null ] },
                { "type": "TestLink", "target": "/Gun#TestGauge", "anchor": "." } ] } ] },
        { "name": "Target" } ] })");
    ASSERT_TRUE(scene);
    eng::SceneObject* gun = scene->find("/Gun");
    eng::SceneObject* muzzle = scene->find("/Gun/Muzzle");
    eng::SceneObject* probe = scene->find("/Gun/Probe");
    ASSERT_TRUE(gun && muzzle && probe);
    auto links = probe->getComponents<Link>();
    ASSERT_EQ(links.size(), 3u);

    EXPECT_EQ(links[0]->target.get(), muzzle);
    EXPECT_EQ(links[0]->gauge.get(), gun->getComponent<Gauge>());
    EXPECT_EQ(links[0]->anchor.get(), &muzzle->transform());

    EXPECT_EQ(links[1]->target.get(), scene->find("/Gun/Probe/Sight"));
    EXPECT_EQ(links[1]->gauge.get(), gun->getComponent<Gauge>()) << "an object reference picks the component by type";
    ASSERT_EQ(links[1]->extras.size(), 3u);
    EXPECT_EQ(links[1]->extras[0].get(), scene->find("/Target"));
    EXPECT_EQ(links[1]->extras[1].get(), probe);
    // A null in the file keeps its place in the list as an empty reference, so the size stays 3.
    EXPECT_TRUE(links[1]->extras[2].empty());

    EXPECT_EQ(links[2]->target.get(), gun) << "a component reference names its object";
    EXPECT_EQ(links[2]->anchor.get(), &probe->transform());
}

namespace {

// One row of the table: a set of files and an error expected from them. The file, path and message
// are matched as parts of a log line, so message can be just the telling piece of it.
struct BrokenFile {
    // Also becomes the test's name, so it must stay unique once its spaces and punctuation are
    // turned into underscores.
    const char* what;
    std::string scene;                                      // written as scenes/broken.json
    std::vector<std::pair<std::string, std::string>> more;  // other files under content/
    const char* file;                                       // the file the error names
    const char* path;                                       // and where in it
    const char* message;
};

// googletest finds this by argument lookup, so it must stay in the same namespace as BrokenFile.
// Failures then show the short description instead of raw bytes.
void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.what; }

// A node nested `depth` objects deep, the innermost holding a Tracer.
std::string nestedNode(int depth) {
    // Loops instead of recursion, so 20,000 levels cost no stack here. A depth of 1 gives {"name":
    // "n", "children": [{"components": [{"type": "Tracer"}]}]}, and the innermost node has no
    // name.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"components": [{"type": "Tracer"}]})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

// Every scene holds a Tracer, so a load that got as far as running hooks would show.
const BrokenFile kBrokenFiles[] = {
    {"unknown type",
     R"({"objects": [{"components": [{"type": "Tracer"}, {"type": "Nope"}]}]})",
     {},
     "broken.json",
     "/objects/0/components/1/type",
     "unknown component type 'Nope'"},
    {"unknown field",
     R"({"objects": [{"components": [{"type": "Tracer"}, {"type": "TestGauge", "wobble": 1}]}]})",
     {},
     "broken.json",
     "/objects/0/components/1/wobble",
     "unknown field 'wobble' of TestGauge"},
    {"wrong value type",
     R"({"objects": [{"components": [{"type": "Tracer"}, {"type": "TestGauge", "level": "high"}]}]})",
     {},
     "broken.json",
     "/objects/0/components/1/level",
     "expected a number"},
    {"bad enum name",
     R"({"objects": [{"components": [{"type": "Tracer"}, {"type": "TestGauge", "mood": "Sad"}]}]})",
     {},
     "broken.json",
     "/objects/0/components/1/mood",
     "expected one of Calm, Angry"},
    {"error deep in the tree",
     R"({"objects": [{"components": [{"type": "Tracer"}], "children": [{}, {"components": [{"type": "TestGauge", "count": 1.5}]}]}]})",
     {},
     "broken.json",
     "/objects/0/children/1/components/0/count",
     "expected a whole number"},
    {"unknown node key",
     R"({"objects": [{"name": "A", "colour": 1, "components": [{"type": "Tracer"}]}]})",
     {},
     "broken.json",
     "/objects/0/colour",
     "unknown key 'colour'"},
    {"unknown scene key",
     R"({"object": [], "objects": [{"components": [{"type": "Tracer"}]}]})",
     {},
     "broken.json",
     "/object",
     "unknown key 'object'"},
    {"unknown layer name",
     R"({"objects": [{"layer": "Lava", "components": [{"type": "Tracer"}]}]})",
     {},
     "broken.json",
     "/objects/0/layer",
     "expected a layer number 0-31"},
    {"a transform entry",
     R"({"objects": [{"components": [{"type": "Tracer"}, {"type": "Transform"}]}]})",
     {},
     "broken.json",
     "/objects/0/components/1/type",
     "position, rotation and scale"},
    {"unresolved path",
     R"({"objects": [{"components": [{"type": "Tracer"}, {"type": "TestLink", "target": "/Nowhere"}]}]})",
     {},
     "broken.json",
     "/objects/0/components/1/target",
     "nothing at '/Nowhere'"},
    {"path of no known form",
     R"({"objects": [{"components": [{"type": "Tracer"}, {"type": "TestLink", "target": "Gun"}]}]})",
     {},
     "broken.json",
     "/objects/0/components/1/target",
     "expected a path starting with /"},
    {"wrong #Type",
     R"({"objects": [{"name": "A", "components": [{"type": "Tracer"}, {"type": "TestLink", "target": "/A#TestGauge"}]}]})",
     {},
     "broken.json",
     "/objects/0/components/1/target",
     "'/A' has no TestGauge"},
    {"target without the component",
     R"({"objects": [{"name": "A", "components": [{"type": "Tracer"}, {"type": "TestLink", "gauge": "/A"}]}]})",
     {},
     "broken.json",
     "/objects/0/components/1/gauge",
     "the target has no Gauge"},
    {"missing template",
     R"({"objects": [{"template": "ui/nope", "components": [{"type": "Tracer"}]}]})",
     {},
     "broken.json",
     "/objects/0/template",
     "no template 'ui/nope'"},
    {"template cycle",
     R"({"objects": [{"template": "a", "components": [{"type": "Tracer"}]}]})",
     {{"templates/a.json", R"({"template": "b"})"}, {"templates/b.json", R"({"children": [{"template": "a"}]})"}},
     "broken.json",
     "/objects/0/template",
     "cycle: a -> b -> a"},
    {"error inside a template",
     R"({"objects": [{"template": "crate", "components": [{"type": "Tracer"}]}]})",
     {{"templates/crate.json", R"({"components": [{"type": "TestGauge", "lit": 1}]})"}},
     "crate.json",
     "/components/0/lit",
     "expected true or false"},
    {"template field of the wrong form",
     R"({"objects": [{"components": [{"type": "Tracer"}, {"type": "TestSpawner", "prefab": "crate"}]}]})",
     {},
     "broken.json",
     "/objects/0/components/1/prefab",
     "expected \"template:NAME\""},
    {"template field naming a missing template",
     R"({"objects": [{"components": [{"type": "Tracer"}, {"type": "TestSpawner", "prefab": "template:crate"}]}]})",
     {},
     "broken.json",
     "/objects/0/components/1/prefab",
     "no template 'crate'"},
    {"bad JSON", R"({"objects": [{"components": [{"type": "Tracer"}]}, ]})", {}, "broken.json", "/", "invalid JSON"},
    {"not an object", R"([{"components": [{"type": "Tracer"}]}])", {}, "broken.json", "/", "expected an object"},
    {"template name too long for the file system",
     R"({"objects": [{"template": ")" + std::string(300, 'x') + R"(", "components": [{"type": "Tracer"}]}]})",
     {},
     "broken.json",
     "/objects/0/template",
     "no template 'xxx"},
    {"scene nested too deep", R"({"objects": [)" + nestedNode(20'000) + "]}", {}, "broken.json", "/", "nesting deeper than 256"},
    {"template nested too deep",
     R"({"objects": [{"template": "tower", "components": [{"type": "Tracer"}]}]})",
     {{"templates/tower.json", nestedNode(20'000)}},
     "tower.json",
     "/",
     "nesting deeper than 256"},
};

// Runs once for each row above. The template rows show where an error is placed: one inside
// crate.json is reported there, with a path from that file's root (/components/0/lit), while a
// missing or cyclic template is reported at the node in broken.json that asked for it.
class SceneValidation : public scene_test::SceneTest, public ::testing::WithParamInterface<BrokenFile> {};

}  // namespace

TEST_P(SceneValidation, RefuseTheFileNamingFileAndPathWithoutRunningHooks) {
    const BrokenFile& c = GetParam();
    // A good scene has to be active first, with a Tracer in it: had the refused load torn it down,
    // its disable and destroy hooks would show in the trace.
    write("scenes/Before.json", R"({"objects": [{"name": "Old", "components": [{"type": "Tracer"}]}]})");
    ASSERT_TRUE(eng::Scenes::loadNow("Before"));
    t.frames(1);
    trace().clear();

    write("scenes/broken.json", c.scene);
    for (const auto& [file, text] : c.more) write(file, text);
    EXPECT_FALSE(eng::Scenes::loadNow("broken"));

    // For the unknown layer this gives "broken.json: /objects/0/layer: ". The closing colon keeps
    // a longer path that merely begins the same way from matching.
    const std::string where = std::string(c.file) + ": " + c.path + ": ";
    bool found = false;
    // Place and message must be in the same error line, so two unrelated errors cannot pass as the
    // expected one.
    for (const auto& line : t.log().lines())
        if (line.level == eng::LogLevel::Error && line.text.find(where) != std::string::npos &&
            line.text.find(c.message) != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << "no error at " << where << " saying " << c.message;
    EXPECT_EQ(eng::Scenes::activeName(), "Before");
    EXPECT_EQ(world().scenes().size(), 2u) << "the current scene and the persistent one, nothing more";
    // Another frame brings out hooks that were put off to the frame rather than run during the
    // load.
    t.frames(1);
    EXPECT_TRUE(trace().empty());
}

INSTANTIATE_TEST_SUITE_P(SceneFile, SceneValidation, ::testing::ValuesIn(kBrokenFiles), [](const auto& info) {
    std::string name = info.param.what;
    // googletest takes only letters, digits and underscores in these names, so "wrong #Type"
    // becomes wrong__Type. The cast is needed because isalnum is undefined for negative char
    // values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST_F(SceneFiles, ReadNestingWellInsideTheLimit) {
    // At its deepest the text has 245 open brackets: 2 for the scene, 2 for each of the 120 levels
    // and 3 for the Tracer node. That stays under 256 even if each bracket counts.
    auto scene = read("Deep", R"({"objects": [)" + nestedNode(120) + "]}");
    ASSERT_TRUE(scene);
    std::string path;
    for (int i = 0; i < 120; ++i) path += "/n";
    // A node without a name is called Object, which ends the path after 120 times /n.
    EXPECT_TRUE(scene->find(path + "/Object"));
}

TEST_F(SceneFiles, ReportEveryProblemOfAFileInOnePass) {
    write("scenes/Many.json", R"({"objects": [
        {"layer": 40, "components": [{"type": "Nope"}, {"type": "TestLink", "target": "/Missing"}]},
        {"name": "B", "active": "yes"} ]})");
    // Hides the fixture's list. readSceneFile is called directly because read() expects a file
    // without errors.
    std::vector<std::string> errors;
    EXPECT_FALSE(eng::readSceneFile(content_.path() / "scenes/Many.json", errors));
    // Four mistakes, four errors: layer 40 is outside 0-31, Nope is no known type, /Missing leads
    // nowhere and "yes" is no boolean. The exact count also rules out follow-on errors.
    ASSERT_EQ(errors.size(), 4u);
    auto mentions = [&](const std::string& path) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find("Many.json: " + path + ": ") != std::string::npos; });
    };
    EXPECT_TRUE(mentions("/objects/0/layer"));
    EXPECT_TRUE(mentions("/objects/0/components/0/type"));
    // The link is still number 1 although the entry before it failed: paths count positions in the
    // file, and references are checked even after earlier errors.
    EXPECT_TRUE(mentions("/objects/0/components/1/target"));
    EXPECT_TRUE(mentions("/objects/1/active"));
}
