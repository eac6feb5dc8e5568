/*
 * Writes small JSON templates and scenes to a content folder, loads them through the scene reader
 * and checks the objects that come out. A template is a prototype object tree; a scene object that
 * names one gets a copy, and its own JSON is merged over that copy. The tests follow that path:
 * merging by component type and child name, references inside a copy, templates built from
 * templates, hooks, caching and template-valued fields. A template file has to be written before
 * the scene that uses it is read, since reading the scene is what asks for it.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/templates.h"
#include "scene_test.h"

using scene_test::Gauge;
using scene_test::Link;
using scene_test::Spawner;
using Trace = std::vector<std::string>;

namespace {

// Every read() writes the same file, scenes/Level.json, so a second call in one test replaces the
// first. Errors gather in one vector that is not cleared, so an error from one read would also
// fail the check in a later one.
struct Templates : scene_test::SceneTest {
    std::unique_ptr<eng::Scene> read(const std::string& text) {
        auto scene = eng::readSceneFile(write("scenes/Level.json", text), errors);
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        return scene;
    }
    eng::Templates& templates() { return world().service<eng::Templates>(); }
    std::vector<std::string> errors;
};

// Both the root and the child Label carry a TestGauge, with different fields set, so a merge that
// reached the wrong object would show in the values.
constexpr const char* kButton = R"({ "name": "Button", "tag": "Clickable", "layer": "UI",
    "components": [ { "type": "TestGauge", "level": 1, "label": "?" }, { "type": "Tracer" } ],
    "children": [ { "name": "Label", "components": [ { "type": "TestGauge", "count": 7 } ] }, { "name": "Icon" } ] })";

}  // namespace

TEST_F(Templates, OverrideValuesAndMergeComponentsAndChildrenByName) {
    write("templates/ui/button.json", kButton);
    // The use gives only what differs. TestGauge is already on the template, so it is merged into;
    // TestLink is not, so it is added. Label matches a template child by name and Badge matches
    // none.
    auto scene = read(R"({ "objects": [ { "template": "ui/button", "name": "resume", "position": [0, 4, 0],
        "components": [ { "type": "TestGauge", "label": "Resume" }, { "type": "TestLink" } ],
        "children": [ { "name": "Label", "active": false, "components": [ { "type": "TestGauge", "level": 3 } ] },
                      { "name": "Badge" } ] } ] })");
    ASSERT_TRUE(scene);
    eng::SceneObject& resume = *scene->roots()[0];
    EXPECT_EQ(resume.name, "resume");
    EXPECT_EQ(resume.tag, "Clickable");
    // The layer comes from the template, where it is written as "UI"; the loaded object holds its
    // number, 5.
    EXPECT_EQ(resume.layer, 5);
    EXPECT_EQ(resume.transform().localPosition(), (eng::Vec3{0, 4, 0}));

    auto gauges = resume.getComponents<Gauge>();
    // One gauge, not two: the override changed the template's component. Its label went from "?"
    // to "Resume" while level kept the template's 1.
    ASSERT_EQ(gauges.size(), 1u);
    EXPECT_EQ(gauges[0]->label, "Resume");
    EXPECT_FLOAT_EQ(gauges[0]->level, 1);
    EXPECT_TRUE(resume.getComponent<Link>());

    // Template children keep their places and new ones follow: Label and Icon from the template,
    // then Badge, which makes 3.
    ASSERT_EQ(resume.transform().childCount(), 3u);
    eng::SceneObject& label = resume.transform().child(0).object();
    EXPECT_FALSE(label.activeSelf());
    ASSERT_EQ(label.getComponents<Gauge>().size(), 1u);
    // The count of 7 comes from the template and the level of 3 from the use, both on the same
    // component.
    EXPECT_EQ(label.getComponent<Gauge>()->count, 7);
    EXPECT_FLOAT_EQ(label.getComponent<Gauge>()->level, 3);
    EXPECT_EQ(resume.transform().child(1).object().name, "Icon");
    EXPECT_EQ(resume.transform().child(2).object().name, "Badge");
}

TEST_F(Templates, GiveEachUseItsOwnCopyWithReferencesIntoThatCopy) {
    // Paths in a template start at the template's own root: "/" is the lamp itself and "/Bulb" its
    // child, wherever the copy ends up in the scene.
    write("templates/props/lamp.json",
          R"({ "components": [ { "type": "TestLink", "target": "/Bulb", "gauge": "/Bulb#TestGauge", "anchor": "/" } ],
        "children": [ { "name": "Bulb", "components": [ { "type": "TestGauge" } ] } ] })");
    auto scene = read(R"({ "objects": [ { "template": "props/lamp", "name": "A" }, { "template": "props/lamp" },
        { "name": "Switch", "components": [ { "type": "TestLink", "target": "/A/Bulb" } ] } ] })");
    ASSERT_TRUE(scene);
    eng::SceneObject* a = scene->find("/A");
    eng::SceneObject* b = scene->find("/lamp");
    ASSERT_TRUE(a && b) << "a template without a name is named after its file";
    // Pointers are compared, so a link into the other lamp, or into the prototype, would fail even
    // though the names are equal.
    for (eng::SceneObject* lamp : {a, b}) {
        Link* link = lamp->getComponent<Link>();
        eng::SceneObject* bulb = lamp->find("Bulb");
        EXPECT_EQ(link->target.get(), bulb);
        EXPECT_EQ(link->gauge.get(), bulb->getComponent<Gauge>());
        EXPECT_EQ(link->anchor.get(), &lamp->transform());
    }
    // A path written in the scene starts at the scene's roots instead, and can reach into a
    // template's copy.
    EXPECT_EQ(scene->find("/Switch")->getComponent<Link>()->target.get(), a->find("Bulb"));
}

TEST_F(Templates, BuildTemplatesFromTemplatesAndMergeIntoTheirParts) {
    write("templates/parts/arm.json", R"({ "name": "Arm", "components": [ { "type": "TestGauge", "level": 2, "count": 1 } ] })");
    write("templates/enemies/walker.json", R"({ "name": "Walker", "children": [
        { "template": "parts/arm", "name": "LeftArm" }, { "template": "parts/arm", "name": "RightArm" } ] })");
    // The use of the walker names LeftArm, which is itself a use of parts/arm. The arm's values
    // come first (level 2, count 1), then this level of 5 goes over them and count stays 1.
    auto scene = read(R"({ "objects": [ { "template": "enemies/walker",
        "children": [ { "name": "LeftArm", "components": [ { "type": "TestGauge", "level": 5 } ] } ] } ] })");
    ASSERT_TRUE(scene);
    Gauge* left = scene->find("/Walker/LeftArm")->getComponent<Gauge>();
    Gauge* right = scene->find("/Walker/RightArm")->getComponent<Gauge>();
    EXPECT_FLOAT_EQ(left->level, 5);
    EXPECT_EQ(left->count, 1);
    // RightArm came from the same arm template, so its level of 2 shows that the override touched
    // one copy alone.
    EXPECT_FLOAT_EQ(right->level, 2);
}

TEST_F(Templates, RunHooksOnTheCopiesAndNeverOnThePrototype) {
    write("templates/ui/button.json", kButton);
    world().addScene(read(R"({ "objects": [ { "template": "ui/button", "name": "resume" } ] })"));
    // The whole trace is compared, so a create or enable run on the prototype as well would add
    // entries and fail here.
    EXPECT_EQ(trace(), (Trace{"resume.create", "resume.enable"}));

    std::vector<std::string> problems;
    const eng::SceneObject* prototype = templates().prototype("ui/button", problems);
    ASSERT_TRUE(prototype);
    // The prototype is inactive and belongs to no scene, which keeps it apart from the objects
    // that the world runs.
    EXPECT_FALSE(prototype->activeInHierarchy());
    EXPECT_EQ(prototype->scene(), nullptr);
}

TEST_F(Templates, ReadEachTemplateFileOnce) {
    std::filesystem::path file = write("templates/ui/button.json", kButton);
    std::vector<std::string> problems;
    const eng::SceneObject* first = templates().prototype("ui/button", problems);
    // With the file gone, the same pointer from the next call, and the scene read after it, can
    // only come from the prototype kept in memory.
    std::filesystem::remove(file);
    EXPECT_EQ(templates().prototype("ui/button", problems), first);
    EXPECT_TRUE(read(R"({ "objects": [ { "template": "ui/button" } ] })"));
}

TEST_F(Templates, ReadTemplateFieldsAndDumpThemAsWritten) {
    // The crawler's spawner names the crawler's own template. The field holds a name, so reading
    // it need not build another crawler inside the first.
    write("templates/enemies/crawler.json",
          R"({ "components": [ { "type": "TestSpawner", "prefab": "template:enemies/crawler" } ] })");
    auto scene = read(R"({ "objects": [ { "name": "Nest", "components": [
        { "type": "TestSpawner", "prefab": "template:enemies/crawler" }, { "type": "TestSpawner", "prefab": null } ] } ] })");
    ASSERT_TRUE(scene);
    auto spawners = scene->find("/Nest")->getComponents<Spawner>();
    ASSERT_EQ(spawners.size(), 2u);
    EXPECT_EQ(spawners[0]->prefab.name, "enemies/crawler") << "a template may name itself";
    EXPECT_TRUE(spawners[1]->prefab.empty());

    const eng::TypeInfo& type = spawners[0]->type();
    // A context that answers null for every object: the text expected below must then come from
    // the template name in the field, not from an object's path.
    struct : eng::DumpContext {
        nlohmann::json pathOf(const eng::Object*) const override { return nullptr; }
    } paths;
    EXPECT_EQ(type.field("prefab")->write(*spawners[0], paths), "template:enemies/crawler");
    // A field read from null is written as null again, not as "template:" with no name after it.
    EXPECT_EQ(type.field("prefab")->write(*spawners[1], paths), nullptr);
}
