/*
 * Builds a button in code, gives it bindings and checks what click() runs, reports and returns. A
 * receiver logs its calls as text, and the world's log shows the error lines of bindings that
 * could not run. A binding that fails does not stop those after it, so several tests end their
 * list with "ping" and look for it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/button.h"
#include "ui_test.h"

using Calls = std::vector<std::string>;
using eng::ui::Binding;

namespace {

// Empties the list of the button that is being clicked, from within one of its own bindings. The
// button must be set before the click, since clear() goes through it.
struct Clearer : eng::Component {
    eng::ui::Button* button = nullptr;
    static void describe(eng::Describe<Clearer>& d) { d.op("clear", &Clearer::clear); }
    void clear() { button->onClick.clear(); }
};

// Play hangs under Canvas, so a test can make it inactive through its parent. The declaration
// order matters, as each member uses those above it.
struct Buttons : ::testing::Test {
    ui_test::UiWorld t;
    eng::SceneObject& manager = t.object("GameManager");
    ui_test::Receiver& receiver = manager.addComponent<ui_test::Receiver>();
    eng::SceneObject& canvas = t.object("Canvas");
    eng::SceneObject& play = t.object("Play", &canvas.transform());
    eng::ui::Button& button = play.addComponent<eng::ui::Button>();

    // Targets the receiver component itself; tests that want the whole object as target write the
    // binding out with &manager.
    Binding onReceiver(std::string op, eng::Value arg = {}) { return {eng::Ref<eng::Object>(&receiver), std::move(op), arg}; }
};

}  // namespace

TEST_F(Buttons, RunEveryBindingInOrderWithItsArgument) {
    eng::SceneObject& level = t.object("Level3");
    // The second binding aims at the object, and its "count" must still reach the receiver on it.
    button.onClick = {onReceiver("ping"),
                      {eng::Ref<eng::Object>(&manager), "count", 3},
                      onReceiver("scale", 0.5f),
                      onReceiver("flag", true),
                      onReceiver("say", std::string("hi")),
                      onReceiver("pick", eng::Ref<eng::Object>(&level))};
    EXPECT_TRUE(button.click());
    EXPECT_EQ(receiver.calls, (Calls{"ping", "count 3", "scale 0.50", "flag true", "say hi", "pick Level3"}));
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST_F(Buttons, DoNothingUnlessInteractableActiveAndEnabled) {
    button.onClick = {onReceiver("ping")};
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"not interactable", [&] { button.interactable = false; }},
        {"disabled", [&] { button.setEnabled(false); }},
        {"inactive parent", [&] { canvas.setActive(false); }},
    };
    // Each case is undone at once so that the next tests its own condition alone. All three are
    // reset because the loop does not know which one was spoiled.
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        spoil();
        EXPECT_FALSE(button.click());
        button.interactable = true;
        button.setEnabled(true);
        canvas.setActive(true);
    }
    EXPECT_TRUE(receiver.calls.empty());
    // Shows that the binding works, so the silence before came from the spoiled conditions.
    EXPECT_TRUE(button.click());
}

TEST_F(Buttons, ReportAFailingBindingAsAnErrorLineAndRunTheNext) {
    button.onClick = {onReceiver("fail"), onReceiver("ping")};
    // True although a binding failed: the result tells that the click was taken, not that its
    // operations succeeded.
    EXPECT_TRUE(button.click());
    EXPECT_TRUE(t.log().contains("GameManager#TestReceiver.fail: boom"));
    EXPECT_EQ(receiver.calls, (Calls{"ping"}));
}

TEST_F(Buttons, ReportAMissingOperationReceiverOrTargetAsAnErrorLineEach) {
    eng::SceneObject& gone = t.object("Gone");
    // Taken while the object still lives; after destroy() and a frame the binding holds a
    // reference whose target is gone.
    eng::Ref<eng::Object> goneRef(&gone);
    t.world().destroy(gone);
    t.frames(1);
    // The same unknown operation is reported differently for a component and for a whole object,
    // and the lost target has a line of its own: three errors, then "ping" still runs.
    button.onClick = {
        onReceiver("explode"), {eng::Ref<eng::Object>(&manager), "explode", {}}, {goneRef, "ping", {}}, onReceiver("ping")};
    button.click();
    EXPECT_TRUE(t.log().contains("Play#Button: GameManager#TestReceiver has no operation 'explode'"));
    EXPECT_TRUE(t.log().contains("GameManager: message 'explode' has no receiver"));
    EXPECT_TRUE(t.log().contains("Play#Button: the binding for 'ping' has no target"));
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 3u);
    EXPECT_EQ(receiver.calls, (Calls{"ping"}));
}

TEST_F(Buttons, RunTheBindingsTheyHadWhenClickedEvenIfOneChangesTheList) {
    auto& clearer = manager.addComponent<Clearer>();
    clearer.button = &button;
    // "clear" runs first and "ping" must still follow, so click() cannot walk the live list, whose
    // elements are destroyed under it.
    button.onClick = {{eng::Ref<eng::Object>(&clearer), "clear", {}}, onReceiver("ping")};
    button.click();
    EXPECT_EQ(receiver.calls, (Calls{"ping"}));
    EXPECT_TRUE(button.onClick.empty());
}
