/*
 * Reads button bindings from scene JSON and follows them through parsing, clicking, dumping and
 * copying. The shared menu has one button whose bindings reach a receiver that logs each call as
 * text, so order and converted arguments both show in its list. The dump and copy tests turn on
 * the binding that picks Level3, because its argument is itself a reference into the scene.
 * Malformed bindings are read in worlds of their own, one per case.
 */
#include <gtest/gtest.h>

#include "engine/scene/instantiate.h"
#include "engine/scene/world_dump.h"
#include "engine/ui/button.h"
#include "ui_test.h"

using Calls = std::vector<std::string>;

namespace {

// The "flag" binding names the object without a component, the others name the component. The
// object argument is relative to Play, so "../Level3" means /Canvas/Level3. The dump test reaches
// these bindings by index, so the order of objects and children matters.
constexpr const char* kMenu = R"([
    { "name": "GameManager", "components": [{ "type": "TestReceiver" }] },
    { "name": "Canvas", "children": [
        { "name": "Level3" },
        { "name": "Play", "components": [{ "type": "Button", "onClick": [
            { "target": "/GameManager#TestReceiver", "op": "count", "arg": 3 },
            { "target": "/GameManager#TestReceiver", "op": "scale", "arg": 0.5 },
            { "target": "/GameManager", "op": "flag", "arg": true },
            { "target": "/GameManager#TestReceiver", "op": "say", "arg": "hi" },
            { "target": "/GameManager#TestReceiver", "op": "pick", "arg": { "object": "../Level3" } },
            { "target": "/GameManager#TestReceiver", "op": "ping" } ] }] } ] } ])";

// Members are initialised in the order they are declared: the world, the menu loaded into it, then
// the references into that menu. Play and the receiver cannot be found before the load.
struct UiBindings : ::testing::Test {
    ui_test::UiWorld t;
    eng::Scene& menu = t.load("Menu", kMenu);
    eng::ui::Button& play = *t.world().find("/Canvas/Play")->getComponent<eng::ui::Button>();
    ui_test::Receiver& receiver = t.receiver("/GameManager");
};

}  // namespace

TEST_F(UiBindings, ReadTargetsOperationsAndEachKindOfArgumentFromSceneFiles) {
    // An ASSERT, because the lines below index up to 5.
    ASSERT_EQ(play.onClick.size(), 6u);
    EXPECT_TRUE(std::holds_alternative<int>(play.onClick[0].arg));
    EXPECT_TRUE(std::holds_alternative<float>(play.onClick[1].arg));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(play.onClick[5].arg));
    play.click();
    EXPECT_EQ(receiver.calls, (Calls{"count 3", "scale 0.50", "flag true", "say hi", "pick Level3", "ping"}));
}

TEST_F(UiBindings, DumpInTheShapeTheyAreWrittenWithScenePaths) {
    nlohmann::json dump = eng::dumpWorld(t.world());
    nlohmann::json onClick;
    for (const auto& object : dump["scenes"][0]["objects"])
        if (object["path"] == "/Canvas/Play") onClick = object["components"][0]["fields"]["onClick"];
    nlohmann::json expected = nlohmann::json::parse(kMenu)[1]["children"][1]["components"][0]["onClick"];
    // The dump writes references as absolute paths, so the relative one in the source is the
    // single value that has to be adjusted.
    expected[4]["arg"]["object"] = "/Canvas/Level3";
    EXPECT_EQ(onClick, expected);
}

// GameManager lies outside the copied Canvas, so the target stays the original receiver. Level3
// lies inside it, so the argument must move to the copy's own Level3.
TEST_F(UiBindings, PointIntoACopiedTreeAtTheCopiesAndOutOfItAtTheOriginals) {
    auto copy = eng::copyTree(*t.world().find("/Canvas"));
    auto& copied = *copy->find("Play")->getComponent<eng::ui::Button>();
    EXPECT_EQ(copied.onClick[4].target.get(), &receiver);
    auto* pickedLevel = std::get<eng::Ref<eng::Object>>(copied.onClick[4].arg).get();
    EXPECT_EQ(pickedLevel, copy->find("Level3"));
    EXPECT_NE(pickedLevel, t.world().find("/Canvas/Level3"));
}

TEST(UiBindingFiles, RefuseMalformedBindingsNamingTheFault) {
    // Each case has one fault and must give exactly one error. Only part of the message is
    // searched for, so the texts may be shortened. 3000000000 is refused because it exceeds
    // INT_MAX, 2147483647.
    const std::pair<const char*, const char*> cases[] = {
        {R"({ "op": "ping" })", R"(expected {"target": PATH, "op": NAME})"},
        {R"({ "target": "/GameManager", "op": 7 })", R"(expected {"target": PATH, "op": NAME})"},
        {R"({ "target": 7, "op": "ping" })", "\"target\" must be a scene path or null"},
        {R"({ "target": "/GameManager", "op": "ping", "when": 1 })", "unknown key \"when\" in a binding"},
        {R"({ "target": "/GameManager", "op": "ping", "arg": [1] })", "\"arg\" must be a number, true/false"},
        {R"({ "target": "/GameManager", "op": "ping", "arg": { "object": 1 } })", "\"arg\" must be a number"},
        {R"({ "target": "/GameManager", "op": "ping", "arg": 3000000000 })", "out of range"},
    };
    for (const auto& [binding, fault] : cases) {
        ui_test::UiWorld t;
        std::string objects =
            R"([{ "name": "GameManager", "components": [{ "type": "Button", "onClick": [)" + std::string(binding) + "] }] }]";
        std::vector<std::string> errors;
        auto scene = eng::readScene({{"objects", nlohmann::json::parse(objects)}}, "Menu.json", errors);
        // One bad binding refuses the whole scene.
        EXPECT_FALSE(scene) << binding;
        ASSERT_EQ(errors.size(), 1u) << binding;
        EXPECT_NE(errors[0].find(fault), std::string::npos) << errors[0];
    }
}
