/*
 * Checks timed input scripts, from JSON text to their effect on buttons, axes, keys, UI clicks and
 * a virtual gamepad. The fixture parses a script and hands it to the input service as one more
 * source; the tests then step the world to just before and just after an entry's time. The last
 * tests call the parser and the file loader directly and compare the exact error text, since a
 * script's writer has nothing else to find the mistake by.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "../ui/ui_test.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/sdl_gamepad_input.h"

using eng::Key;

namespace {

struct InputScripts : ::testing::Test {
    ui_test::UiWorld t;
    eng::Input& input = t.world().service<eng::Input>();

    // Parses the text and gives the script to the input service, which owns it from then on. A
    // failed ASSERT leaves this helper and not the calling test, which would go on without a
    // script.
    void run(const std::string& text) {
        std::string error;
        auto script = eng::parseInputScript(text, error);
        ASSERT_TRUE(script) << error;
        input.addSource(std::move(script));
    }
};

}  // namespace

TEST_F(InputScripts, FireEachEntryOnTheFirstFrameThatReachesItsTime) {
    t.load("Menu", R"([
        { "name": "GameManager", "components": [{ "type": "TestReceiver" }] },
        { "name": "Canvas", "children": [{ "name": "Play", "components": [{ "type": "Button",
            "onClick": [{ "target": "/GameManager#TestReceiver", "op": "ping" }] }] }] } ])");
    run(R"([
        { "t": 0.1, "press": "Fire1" },
        { "t": 0.1, "axis": "Horizontal", "value": -1 },
        { "t": 0.2, "release": "Fire1" },
        { "t": 0.3, "key": "7" },
        { "t": 0.4, "click": "/Canvas/Play" } ])");
    auto& receiver = t.receiver("/GameManager");

    // Four frames reach 0.08 and the fifth reaches 0.10, so each pair of runs here checks the
    // frame before an entry and then the frame that fires it.
    t.run(0.08);
    EXPECT_FALSE(input.button("Fire1"));
    t.run(0.02);
    EXPECT_TRUE(input.buttonDown("Fire1"));
    EXPECT_EQ(input.axisRaw("Horizontal"), -1);
    t.run(0.08);
    EXPECT_TRUE(input.button("Fire1"));
    t.run(0.02);
    EXPECT_TRUE(input.buttonUp("Fire1"));
    t.run(0.08);
    EXPECT_FALSE(input.key(Key::Alpha7));
    t.run(0.02);
    EXPECT_TRUE(input.keyDown(Key::Alpha7));
    // A "key" entry is a tap: the key is up again one frame later with no release entry, unlike
    // "press", which holds until "release".
    t.run(0.02);
    EXPECT_FALSE(input.key(Key::Alpha7));
    t.run(0.06);
    EXPECT_TRUE(receiver.calls.empty());
    t.run(0.02);
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"ping"}));
    // An axis entry keeps its value until another one changes it, here for the 0.3 s since it was
    // set.
    EXPECT_EQ(input.axisRaw("Horizontal"), -1);
}

TEST_F(InputScripts, RunEntriesDueOnTheSameFrameInFileOrder) {
    // Both 0.05 and 0.06 first come due on the third frame, at 0.06. Jump ends up because its
    // release is written last, though its time is earlier; sorting by time would leave it held.
    run(R"([
        { "t": 0.06, "press": "Jump" }, { "t": 0.05, "release": "Jump" },
        { "t": 0.05, "release": "Fire1" }, { "t": 0.06, "press": "Fire1" } ])");
    t.run(0.06);
    EXPECT_FALSE(input.button("Jump"));
    EXPECT_TRUE(input.button("Fire1"));
}

TEST_F(InputScripts, ReportAFailedClickAsAnErrorLine) {
    // The "op:" form looks for a button by its binding instead of its path. This world has no
    // buttons, so the click fails into the log and the frame goes on.
    run(R"([{ "t": 0, "click": "op:btn_resume" }])");
    t.frames(1);
    EXPECT_TRUE(t.log().contains("tap op:btn_resume: no active, interactable button has that binding"));
}

// The script's pad is SDL's virtual one, read by the gamepad source as a real pad is.
TEST_F(InputScripts, PlugInAPadAndWorkItsButtonsAndSticks) {
    auto pads = std::make_unique<eng::SdlGamepadInput>(input);
    // Taken before the move, because the input service owns the source afterwards while the test
    // still has to feed it events.
    eng::SdlGamepadInput& source = *pads;
    input.addSource(std::move(pads));
    source.open();
    run(R"([
        { "t": 0.02, "pad": "plug" },
        { "t": 0.06, "padPress": "a" }, { "t": 0.06, "padAxis": "righttrigger", "value": 1 },
        { "t": 0.1, "padRelease": "a" }, { "t": 0.1, "padAxis": "leftx", "value": -0.5 },
        { "t": 0.14, "pad": "unplug" } ])");
    // Drains SDL's queue into the source before stepping, so what the script did to the pad during
    // one frame reaches the game on the next.
    auto frame = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) source.handleEvent(e);
        t.frames(1);
    };
    struct Seen {
        int connected;
        bool jump, fire;
        float horizontal;
    };
    std::vector<Seen> seen;
    // The entries at 0.02, 0.06, 0.1 and 0.14 run on frames 1, 3, 5 and 7, which are seen[0], [2],
    // [4] and [6]; their effects are read one index later.
    for (int i = 0; i < 9; ++i) {
        frame();
        seen.push_back({source.connected(), input.button("Jump"), input.button("Fire1"), input.axisRaw("Horizontal")});
    }
    // Each change shows on the frame after the script makes it, as SDL reports it then.
    EXPECT_EQ(seen[1].connected, 1);
    EXPECT_TRUE(seen[3].jump && seen[3].fire);
    // Letting go of "a" leaves the trigger pulled, so Fire1 stays held until the pad is unplugged.
    EXPECT_TRUE(!seen[5].jump && seen[5].fire);
    EXPECT_NEAR(seen[5].horizontal, -0.5f, 1e-3);
    EXPECT_EQ(seen[7].connected, 0);
    EXPECT_FALSE(seen[7].fire);
}

TEST(InputScriptFiles, RefuseMalformedScriptsNamingTheEntryAndTheFault) {
    // Pairs of a script and its whole error message. Entries are numbered from 0, so a fault in
    // the second object is reported as "entry 1".
    const std::pair<const char*, const char*> cases[] = {
        {R"({ "t": 1, "press": "Fire1" })", "expected a list of entries"},
        {R"([7])", "entry 0: expected an object"},
        {R"([{ "t": 1, "press": "Fire1" }, { "press": "Fire1" }])", "entry 1: \"t\" must be a number of seconds, 0 or more"},
        {R"([{ "t": -1, "press": "Fire1" }])", "entry 0: \"t\" must be a number of seconds, 0 or more"},
        {R"([{ "t": "1", "press": "Fire1" }])", "entry 0: \"t\" must be a number of seconds, 0 or more"},
        {R"([{ "t": 1 }])", "entry 0: needs one of press, release, axis, key, click, pad, padPress, padRelease, padAxis"},
        {R"([{ "t": 1, "press": "Fire1", "key": "A" }])",
         "entry 0: has more than one of press, release, axis, key, click, pad, padPress, padRelease, padAxis"},
        {R"([{ "t": 1, "press": "" }])", "entry 0: \"press\" must be a name"},
        {R"([{ "t": 1, "release": 3 }])", "entry 0: \"release\" must be a name"},
        {R"([{ "t": 1, "axis": "Horizontal" }])", "entry 0: an axis needs a \"value\""},
        {R"([{ "t": 1, "axis": "Horizontal", "value": 1.5 }])", "entry 0: \"value\" must be a number from -1 to 1"},
        {R"([{ "t": 1, "press": "Fire1", "value": 1 }])", "entry 0: \"value\" only goes with \"axis\" or \"padAxis\""},
        {R"([{ "t": 1, "pad": "in" }])", "entry 0: \"pad\" must be \"plug\" or \"unplug\""},
        {R"([{ "t": 1, "padPress": "triangle" }])", "entry 0: unknown pad button \"triangle\""},
        {R"([{ "t": 1, "padAxis": "wheel", "value": 1 }])", "entry 0: unknown pad axis \"wheel\""},
        {R"([{ "t": 1, "padAxis": "leftx" }])", "entry 0: an axis needs a \"value\""},
        {R"([{ "t": 1, "key": "Enter" }])", "entry 0: unknown key \"Enter\""},
        {R"([{ "t": 1, "click": "op:" }])", "entry 0: \"click\" needs an operation name after \"op:\""},
        {R"([{ "t": 1, "click": "op::Level3" }])", "entry 0: \"click\" needs an operation name after \"op:\""},
        {R"([{ "t": 1, "press": "Fire1", "at": 2 }])", "entry 0: unknown field \"at\""},
    };
    for (const auto& [text, fault] : cases) {
        // A fresh string for each case keeps an earlier message from passing for this one.
        std::string error;
        EXPECT_FALSE(eng::parseInputScript(text, error)) << text;
        EXPECT_EQ(error, fault) << text;
    }
    std::string error;
    EXPECT_FALSE(eng::parseInputScript("[{ \"t\": 1,", error));
    // Text cut off in the middle is not JSON at all, so no entry can be named; only the start of
    // the message is compared.
    EXPECT_TRUE(error.starts_with("not valid JSON")) << error;
}

TEST(InputScriptFiles, NameTheFileInTheirErrors) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_FALSE(eng::loadInputScript(dir.path() / "missing.json", error));
    EXPECT_EQ(error, (dir.path() / "missing.json").string() + ": cannot be read");

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(dir.path() / "bad.json") << R"([{ "t": 1, "key": "Enter" }])";
    EXPECT_FALSE(eng::loadInputScript(dir.path() / "bad.json", error));
    EXPECT_EQ(error, (dir.path() / "bad.json").string() + ": entry 0: unknown key \"Enter\"");

    std::ofstream(dir.path() / "good.json") << R"([{ "t": 1, "key": "Escape" }])";
    EXPECT_TRUE(eng::loadInputScript(dir.path() / "good.json", error));
}
