/*
 * Checks how a button is found from a text target and clicked without a pointer. A target is
 * either an object path or an operation, optionally with the object it is given, and the click is
 * seen in the calls recorded by the receiver its binding names. canTap answers the same question
 * as tapButton but neither clicks nor logs. With several scenes loaded, the active one is searched
 * first.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui_taps.h"
#include "ui_test.h"

using Calls = std::vector<std::string>;

namespace {

// Each button stands for one outcome: Play works, Locked is not interactable, Hidden is inactive,
// and First and Second share an operation but differ in its object. Label has no Button at all.
constexpr const char* kMenu = R"([
    { "name": "GameManager", "components": [{ "type": "TestReceiver" }] },
    { "name": "Level1" }, { "name": "Level2" },
    { "name": "Canvas", "children": [
        { "name": "Play", "components": [{ "type": "Button", "onClick": [{ "target": "/GameManager#TestReceiver", "op": "ping" }] }] },
        { "name": "Locked", "components": [{ "type": "Button", "interactable": false,
            "onClick": [{ "target": "/GameManager#TestReceiver", "op": "say", "arg": "locked" }] }] },
        { "name": "Hidden", "active": false, "components": [{ "type": "Button",
            "onClick": [{ "target": "/GameManager#TestReceiver", "op": "count", "arg": 1 }] }] },
        { "name": "Levels", "children": [
            { "name": "First", "components": [{ "type": "Button",
                "onClick": [{ "target": "/GameManager#TestReceiver", "op": "pick", "arg": { "object": "/Level1" } }] }] },
            { "name": "Second", "components": [{ "type": "Button",
                "onClick": [{ "target": "/GameManager#TestReceiver", "op": "pick", "arg": { "object": "/Level2" } }] }] } ] },
        { "name": "Label" } ] } ])";

}  // namespace

TEST(UiTaps, ClickTheButtonNamedByPathOperationOrOperationAndObjectAndCanTapSaysSoSilently) {
    struct Case {
        const char* target;
        bool clicked;
        Calls calls;
        const char* error;
    };
    // The operation pick alone matches two buttons and clicks First, the earlier one. Locked and
    // Hidden are passed over when searched by operation, so the message is the general one, while
    // a path names the exact reason.
    const Case cases[] = {
        {"/Canvas/Play", true, {"ping"}, nullptr},
        {"op:ping", true, {"ping"}, nullptr},
        {"op:pick", true, {"pick Level1"}, nullptr},
        {"op:pick:Level2", true, {"pick Level2"}, nullptr},
        {"op:pick:Level9", false, {}, "tap op:pick:Level9: no active, interactable button has that binding"},
        {"op:say", false, {}, "tap op:say: no active, interactable button has that binding"},
        {"op:count", false, {}, "tap op:count: no active, interactable button has that binding"},
        {"/Canvas/Locked", false, {}, "tap /Canvas/Locked: the button is not interactable"},
        {"/Canvas/Hidden", false, {}, "tap /Canvas/Hidden: the button is not active"},
        {"/Canvas/Label", false, {}, "tap /Canvas/Label: the object has no Button"},
        {"/Canvas/Quit", false, {}, "tap /Canvas/Quit: no such object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ui_test::UiWorld t;
        t.load("Menu", kMenu);
        // canTap runs first, and the log is checked before tapButton may write to it. Had canTap
        // clicked, the receiver would hold two calls further down instead of one.
        EXPECT_EQ(eng::ui::canTap(t.world(), c.target), c.clicked);
        EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
        EXPECT_EQ(eng::ui::tapButton(t.world(), c.target), c.clicked);
        EXPECT_EQ(t.receiver("/GameManager").calls, c.calls);
        // A failed tap logs exactly one error and a successful one logs none.
        EXPECT_EQ(t.log().count(eng::LogLevel::Error), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_TRUE(t.log().contains(c.error));
        }
    }
}

TEST(UiTaps, LookInTheActiveSceneBeforeTheOthers) {
    ui_test::UiWorld t;
    const std::string button = R"([{ "name": "GameManager", "components": [{ "type": "TestReceiver" }] },
        { "name": "Go", "components": [{ "type": "Button", "onClick": [{ "target": "/GameManager#TestReceiver", "op": "ping" }] }] }])";
    eng::Scene& first = t.load("First", button);
    eng::Scene& second = t.load("Second", button);
    // Both scenes use the same names, so pings are counted on each scene's own receiver to show
    // which button was clicked.
    auto pings = [](eng::Scene& s) { return s.find("/GameManager")->getComponent<ui_test::Receiver>()->calls.size(); };

    // Second was loaded last and is active at this point, so it takes this ping. After the switch,
    // First takes both the search by operation and the one by path, which gives 2 and 1.
    EXPECT_TRUE(eng::ui::tapButton(t.world(), "op:ping"));
    t.world().setActiveScene(first);
    EXPECT_TRUE(eng::ui::tapButton(t.world(), "op:ping"));
    EXPECT_TRUE(eng::ui::tapButton(t.world(), "/Go"));
    EXPECT_EQ(pings(first), 2u);
    EXPECT_EQ(pings(second), 1u);
}
