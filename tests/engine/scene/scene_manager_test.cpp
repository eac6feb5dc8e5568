/*
 * Drives scene switches through the Scenes calls and reads the results from the active scene's
 * name, the hook trace and the log. load waits for the end of the frame, loadNow switches inside
 * the call, and loadAsync prepares the scene first and then holds until setAllowSwitch permits the
 * switch. The fixture starts its tests in Street with an empty trace, so what the trace holds
 * later comes from the switch being tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "engine/core/scene.h"
#include "engine/scene/scene_manager.h"
#include "scene_test.h"

using Trace = std::vector<std::string>;

namespace {

struct SceneSwitch : scene_test::SceneTest {
    // Sewer.json calls its scene Sewers, so tests ask for one name and check for the other.
    // Broken.json is valid JSON but names an unknown component type.
    SceneSwitch() {
        write("scenes/Street.json", R"({ "objects": [ { "name": "Street", "components": [ { "type": "Tracer" } ] },
            { "name": "Doomed", "components": [ { "type": "Tracer" } ] },
            { "name": "Player", "components": [ { "type": "Tracer" } ] } ] })");
        write("scenes/Sewer.json",
              R"({ "name": "Sewers", "objects": [ { "name": "Sewer", "components": [ { "type": "Tracer" } ] } ] })");
        write("scenes/Broken.json", R"({ "objects": [ { "components": [ { "type": "Nope" } ] } ] })");
        EXPECT_TRUE(eng::Scenes::loadNow("Street"));
        t.frames(1);
        trace().clear();
    }
    eng::SceneManager& manager() { return world().service<eng::SceneManager>(); }
};

using SceneAsyncLoad = SceneSwitch;

// Frames until the worker has finished; the switch itself still waits for permission.
void waitForWorker(testing_support::TestWorld& t, const eng::AsyncLoad& load) {
    // The loop has no time limit: it relies on a load reaching the held progress even when it has
    // failed or been replaced by a later request.
    while (load.progress() < eng::SceneManager::kHeldProgress) {
        t.frames(1);
        std::this_thread::yield();
    }
}

}  // namespace

TEST_F(SceneSwitch, SwitchAtTheEndOfTheFrameAfterPendingDestroys) {
    world().destroy(*world().find("/Doomed"));
    eng::Scenes::load("Sewer");
    // Both the destroy and the load are still waiting, so nothing has changed before the frame.
    EXPECT_EQ(eng::Scenes::activeName(), "Street");
    EXPECT_TRUE(trace().empty());

    t.frames(1);
    // Doomed goes first because pending destroys run before the switch. Then the old objects leave
    // in file order, and only after the last of them does the new scene get its hooks.
    EXPECT_EQ(trace(), (Trace{"Doomed.disable", "Doomed.destroy", "Street.disable", "Street.destroy", "Player.disable",
                              "Player.destroy", "Sewer.create", "Sewer.enable"}));
    EXPECT_EQ(eng::Scenes::activeName(), "Sewers");
    EXPECT_TRUE(t.log().contains("loaded scene Sewers"));
    EXPECT_EQ(world().clock().levelTime(), 0);
}

TEST_F(SceneSwitch, KeepObjectsMarkedToSurviveLoads) {
    eng::Ref<eng::SceneObject> player = world().find("/Player");
    world().keepAcrossLoads(*player);
    eng::Scenes::load("Sewer");
    t.frames(1);
    ASSERT_TRUE(player);
    // The player ends up in the persistent scene, which the switch leaves alone; it is not even
    // disabled on the way.
    EXPECT_EQ(player->scene(), &world().persistentScene());
    EXPECT_TRUE(player->activeInHierarchy());
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "Player.disable"), 0);
}

TEST_F(SceneSwitch, KeepTheCurrentScenesWhenTheNewFileFails) {
    eng::Scenes::load("Broken");
    t.frames(1);
    EXPECT_EQ(eng::Scenes::activeName(), "Street");
    EXPECT_TRUE(trace().empty());
    EXPECT_TRUE(t.log().contains("Broken.json: /objects/0/components/0/type: unknown component type 'Nope'"));
    EXPECT_FALSE(t.log().contains("loaded scene Broken"));
}

TEST_F(SceneSwitch, LetTheLaterOfTwoRequestsWinWithAWarning) {
    auto abandoned = eng::Scenes::loadAsync("Street");
    // Permission is given so that the later request, not a missing permission, is what keeps this
    // load from switching.
    abandoned->setAllowSwitch(true);
    eng::Scenes::load("Sewer");
    t.frames(1);
    EXPECT_EQ(eng::Scenes::activeName(), "Sewers");
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 1u);
    // The dropped load may finish its work after the switch; waiting for it and running a frame
    // shows that it does not come in late.
    waitForWorker(t, *abandoned);
    t.frames(1);
    EXPECT_EQ(eng::Scenes::activeName(), "Sewers");
    EXPECT_FALSE(abandoned->isDone());
}

TEST_F(SceneSwitch, LoadNowSwitchesAtOnceAndReportsFailure) {
    EXPECT_TRUE(eng::Scenes::loadNow("Sewer"));
    EXPECT_EQ(eng::Scenes::activeName(), "Sewers");
    EXPECT_FALSE(eng::Scenes::loadNow("Broken"));
    EXPECT_FALSE(eng::Scenes::loadNow("Missing"));
    EXPECT_EQ(eng::Scenes::activeName(), "Sewers");
}

TEST_F(SceneSwitch, TakeANameFromTheScenesFolderAndAnythingElseAsAPath) {
    // A slash or an extension makes the argument a path, used as given; a bare name gets the
    // scenes folder in front and .json behind.
    const std::pair<std::string, std::filesystem::path> cases[] = {
        {"MainMenu", eng::contentDir() / "scenes" / "MainMenu.json"},
        {"levels/one.json", "levels/one.json"},
        {"/tmp/a", "/tmp/a"},
        {"Sewer.json", "Sewer.json"},
    };
    for (const auto& [argument, file] : cases) EXPECT_EQ(eng::SceneManager::sceneFile(argument), file) << argument;
}

TEST_F(SceneAsyncLoad, HoldAtNinetyPercentUntilTheSwitchIsAllowed) {
    auto load = eng::Scenes::loadAsync("Sewer");
    EXPECT_FALSE(load->allowSwitch());
    waitForWorker(t, *load);
    // Extra frames after the worker is done would show a switch made without permission.
    t.frames(3);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(eng::Scenes::activeName(), "Street");
    EXPECT_TRUE(trace().empty());

    load->setAllowSwitch(true);
    t.frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(eng::Scenes::activeName(), "Sewers");
    EXPECT_TRUE(t.log().contains("loaded scene Sewers"));
}

TEST_F(SceneAsyncLoad, RunRegisteredStepsOnTheWorkerWeightedAgainstParsing) {
    world().clock().setDeterministic(0);  // a worker is used only on the wall clock
    // Two signals hold the worker in the middle of its step: it sets halfway and then blocks on
    // release. The step captures these locals by reference, so it must finish before the test
    // ends.
    std::promise<void> halfway, release;
    std::future<void> reachedHalfway = halfway.get_future();
    std::future<void> released = release.get_future();
    std::atomic<bool> sawTheDocument = false, sawTheWorldsFolderAndLayers = false;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> ranElsewhere = false;
    const std::filesystem::path folder = eng::contentDir();
    manager().addLoadStep(
        1, [&](const eng::SceneNodes& nodes, const eng::LoadSource& source, const std::function<void(float)>& report) {
            sawTheDocument = nodes.name == "Sewers";
            sawTheWorldsFolderAndLayers = source.contentDir == folder && source.layers.index("Enemy") == 9;
            ranElsewhere = std::this_thread::get_id() != mainThread;
            // Reported before the signal, so the main thread sees the half when it wakes.
            report(0.5f);
            halfway.set_value();
            released.wait();
        });

    auto load = eng::Scenes::loadAsync("Sewer");
    load->setAllowSwitch(true);
    reachedHalfway.wait();
    // Parsing and any steps the engine registers are done, this one is half way: the
    // bar is past the middle of its share and short of the held 0.9.
    EXPECT_GT(load->progress(), 0.45f);
    EXPECT_LT(load->progress(), 0.9f);
    // The switch is allowed, but the blocked worker has not finished. The frame must neither
    // switch nor wait for it; waiting would hang, as release is set only afterwards.
    t.frames(1);
    EXPECT_EQ(eng::Scenes::activeName(), "Street");
    release.set_value();

    waitForWorker(t, *load);
    t.frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(sawTheDocument);
    EXPECT_TRUE(sawTheWorldsFolderAndLayers);
    EXPECT_TRUE(ranElsewhere);
}

TEST_F(SceneAsyncLoad, DoTheWorkAtOnceOnTheDeterministicClock) {
    std::thread::id ranOn;
    manager().addLoadStep(1, [&](const eng::SceneNodes&, const eng::LoadSource&, const std::function<void(float)>&) {
        ranOn = std::this_thread::get_id();
    });
    auto load = eng::Scenes::loadAsync("Sewer");
    // Checked before any frame: the step ran on this thread inside loadAsync, which is why ranOn
    // needs no atomic.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    t.frames(1);
    EXPECT_FALSE(load->isDone()) << "the switch still waits for permission";
}

TEST_F(SceneAsyncLoad, ReportTheErrorsOfABackgroundLoadAndKeepTheScene) {
    auto load = eng::Scenes::loadAsync("Broken");
    load->setAllowSwitch(true);
    waitForWorker(t, *load);
    t.frames(1);
    // A failed load does not count as done, even with the switch allowed.
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(eng::Scenes::activeName(), "Street");
    EXPECT_TRUE(t.log().contains("Broken.json: /objects/0/components/0/type: unknown component type 'Nope'"));
}
