/*
 * Plays levels from start to end and checks panels, preferences, sound, time scale and log along
 * the way. LevelScene's build() takes the number of levels and the saved level and sets up the
 * starter and the controller, so preferences that affect the start are written before it and
 * level.controller is used only after it. Completion unlocks the next level during the call but
 * shows its panel five seconds later, and several tests act inside that gap.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/audio/audio.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/brantlow_games_sdk.h"
#include "game/enemies/enemy_health.h"
#include "game/progress/game_manager_references.h"
#include "game/progress/level_complete.h"
#include "level_scene.h"

using namespace rotline;
using testing_support::LevelScene;
using testing_support::TestWorld;

namespace {

struct LevelFlow : ::testing::Test {
    TestWorld t;
    LevelScene level{t};
    bool paused() const { return eng::Audio::current().paused(); }
};

}  // namespace

TEST_F(LevelFlow, StartsTheSavedLevelWithThePlayerOnItsSpawn) {
    eng::SceneObject& player = t.object("Player");
    level.prefs.Level(2);
    eng::SceneObject& root = t.object("Starter");
    // Kept inactive until the lists are filled, so the manager starts with its levels and spawns
    // in place.
    root.setActive(false);
    auto& starter = root.addComponent<LevelManager>();
    for (int i = 1; i <= 3; ++i) {
        eng::SceneObject& l = t.object("L" + std::to_string(i));
        l.setActive(false);
        starter.Levels.push_back(&l);
        eng::SceneObject& spawn = t.object("S" + std::to_string(i));
        spawn.transform().setPosition({0, 0, 10.0f * i});
        spawn.transform().setEulerAngles({0, 90, 0});
        starter.playerSpawns.push_back(&spawn);
    }
    starter.Player = &player;
    starter.respawnPlayer = true;
    root.setActive(true);
    t.frames(1);
    // Levels are counted from 1 but stored from 0, so level 2 is Levels[1] and uses the second
    // spawn, at z 20.
    EXPECT_EQ(starter.curLevel, 2);
    EXPECT_FALSE(starter.Levels[0]->activeSelf());
    EXPECT_TRUE(starter.Levels[1]->activeSelf());
    EXPECT_FALSE(starter.Levels[2]->activeSelf());
    EXPECT_NEAR(player.transform().position().z, 20, 1e-4f);
    EXPECT_NEAR(player.transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(LevelManager::instance.get(), &starter);
    EXPECT_EQ(level.prefs.LastPlayed(), 2);
}

TEST(LevelStart, ASavedLevelThatDoesNotExistStartsLevelOneWithOneWarning) {
    // Values on both sides of the valid 1 to 3; the two extremes also catch index arithmetic that
    // overflows, such as INT_MIN - 1.
    for (int saved : {0, -3, 4, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(saved);
        TestWorld t;
        LevelScene level{t};
        level.build(3, saved);
        EXPECT_EQ(level.starter->curLevel, 1);
        EXPECT_TRUE(level.starter->Levels[0]->activeSelf());
        EXPECT_EQ(level.prefs.Level(), 1) << "the record is mended too";
        EXPECT_EQ(level.prefs.LastPlayed(), 1);
        EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 1u);
        EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
    }
}

TEST_F(LevelFlow, TestModePlaysAndStoresItsOwnLevel) {
    level.prefs.Level(1);
    eng::SceneObject& root = t.object("Starter");
    root.setActive(false);
    auto& starter = root.addComponent<LevelManager>();
    for (int i = 0; i < 3; ++i) starter.Levels.push_back(&t.object("L"));
    for (auto& l : starter.Levels) l->setActive(false);
    starter.testLevel = true;
    // Overrides the saved 1 and replaces it in the preferences, so a test run leaves its level
    // behind.
    starter.testLevelNum = 3;
    root.setActive(true);
    t.frames(1);
    EXPECT_EQ(level.prefs.Level(), 3);
    EXPECT_TRUE(starter.Levels[2]->activeSelf());
}

TEST_F(LevelFlow, TheControllerStartsPlayingWithTheCashShown) {
    level.prefs.Cash(1234);
    // As if a scene had been left while paused: both settings are global and outlive it, so the
    // controller has to reset them as it starts.
    eng::Time::setTimeScale(0);
    eng::Audio::current().setPaused(true);
    level.build(2);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(paused());
    EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnGamePlay"});
    EXPECT_EQ(level.controller->textcash->text, "1234");
    EXPECT_EQ(level.controller->levelManager.get(), level.starter);
    EXPECT_EQ(GameManager::instance.get(), level.controller);
}

// levels is how many exist, level the one being played, and unlocked the highest one open before
// it is completed.
struct UnlockCase {
    int levels, level, unlocked;
    int unlockedAfter;
    bool nextShown;
};

TEST(LevelEnd, CompletingUnlocksTheNextLevelOnlyFromTheHighestOpenOne) {
    const UnlockCase cases[] = {
        {5, 3, 3, 4, true},   // the highest open level opens the next
        {5, 2, 4, 4, true},   // a replay of an earlier level opens nothing
        {5, 5, 5, 5, false},  // the last level: nothing further, no next button
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.level);
        TestWorld t;
        LevelScene level{t};
        level.prefs.LevelUnlock(c.unlocked);
        level.build(c.levels, c.level);
        level.controller->LevelComplete();
        EXPECT_EQ(level.prefs.LevelUnlock(), c.unlockedAfter) << "stored at once";
        // 4.9 s and then 5.1 s fall on either side of the five-second wait; the unlock was checked
        // before any of it, so it does not depend on the panel.
        t.run(4.9);
        EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnGamePlay"});
        EXPECT_FALSE(eng::Audio::current().paused());
        t.run(0.2);
        EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnLevelComplete"});
        EXPECT_EQ(level.controller->nextButton->activeSelf(), c.nextShown);
        EXPECT_TRUE(eng::Audio::current().paused());
    }
}

TEST_F(LevelFlow, NextOnTheLastLevelKeepsItAndLogsIt) {
    level.build(5, 5);
    level.controller->btn_Next();
    EXPECT_EQ(level.prefs.Level(), 5);
    EXPECT_TRUE(t.log().contains("5"));
    EXPECT_TRUE(level.shown("pnPleaseWait"));
}

TEST_F(LevelFlow, NextMovesOnAndStoresTheNextLevel) {
    level.build(5, 2);
    level.controller->btn_Next();
    // The level is stored during the call, before the frame after which the loading scene is
    // active.
    EXPECT_EQ(level.prefs.Level(), 3);
    t.frames(1);
    EXPECT_EQ(eng::Scenes::activeName(), "LoadingScene");
}

TEST_F(LevelFlow, ADeathDuringTheCompletionWaitShowsNoGameOver) {
    level.build(3);
    level.controller->LevelComplete();
    t.run(2);
    level.controller->GameOver();
    EXPECT_TRUE(t.log().contains("Game Over Fun"));
    // The death is recorded and logged, but the completion came first and keeps the screen; its
    // wait runs on, and 2 + 3.1 s takes it past five seconds.
    EXPECT_TRUE(level.controller->isOver);
    EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnGamePlay"});
    t.run(3.1);
    EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnLevelComplete"});
}

TEST_F(LevelFlow, ACompletionAfterDeathShowsNothingAndUnlocksNothing) {
    level.build(3);
    level.controller->GameOver();
    level.controller->GameOver();
    // The second call adds no log line, so a repeated death is ignored.
    EXPECT_EQ(t.log().countContaining("Game Over Fun"), 1u);
    EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnGameOver"});
    EXPECT_TRUE(paused());
    EXPECT_EQ(eng::Time::timeScale(), 1) << "the game over does not freeze the game";
    level.controller->LevelComplete();
    // Six seconds would be enough for the completion panel to appear if it had been scheduled.
    t.run(6);
    EXPECT_EQ(level.prefs.LevelUnlock(), 1);
    EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnGameOver"});
}

TEST_F(LevelFlow, PausingFreezesTimeAndSoundAndResumingRestoresBoth) {
    level.build(1);
    level.controller->btn_pause();
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(paused());
    EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnPause"});
    level.controller->btn_resume();
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(paused());
    EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnGamePlay"});
}

TEST_F(LevelFlow, AWatchedVideoPaysAHundredAndKeepsTheGameFrozenUntilResumed) {
    level.prefs.TotalAmmo(7);
    level.build(1);
    level.controller->AmmoEmpty();
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(paused());
    EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"PnAmmo"});
    level.controller->ShowThanks();
    // The ammunition goes from 7 to 107 during the call. Sound comes back with the thanks panel,
    // but time stays at 0 until btn_resume2. The panel list is compared in order, with the game
    // panel first.
    EXPECT_EQ(level.prefs.TotalAmmo(), 107);
    EXPECT_EQ(level.shownPanels(), (std::vector<std::string>{"pnGamePlay", "Pnthanks"}));
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_FALSE(paused());
    level.controller->btn_resume2();
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnGamePlay"});
}

TEST_F(LevelFlow, AFailedVideoSwapsTheAmmunitionPanelForTheFailurePanel) {
    level.build(1);
    level.controller->AmmoEmpty();
    level.controller->ShowFailed();
    EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnfailed"});
    level.controller->btn_video();  // no rewarded-ad component: nothing happens
    EXPECT_EQ(level.shownPanels(), std::vector<std::string>{"pnfailed"});
}

TEST_F(LevelFlow, TheMainMenuButtonUnfreezesAndLeavesHalfASecondLater) {
    level.build(1);
    level.controller->btn_pause();
    level.controller->btn_MainMenu();
    // The pause set the global scale to 0, which would otherwise carry over into the menu scene.
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_TRUE(level.shown("pnPleaseWait"));
    t.run(0.4);
    EXPECT_NE(eng::Scenes::activeName(), "MainMenu");
    t.run(0.2);
    EXPECT_EQ(eng::Scenes::activeName(), "MainMenu");
}

TEST(LevelAds, InterstitialsAreAskedForOnlyWhenTheWrapperIsThereAndAdsAreOn) {
    struct Case {
        bool wrapper;
        int ads;
        bool asked;
    };
    // An Ads value of 0 means ads are on and 1 means they are off. The last case has ads on but no
    // wrapper, which must pass without an error in the log.
    for (Case c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "wrapper " << c.wrapper << ", Ads " << c.ads);
        TestWorld t;
        LevelScene level{t};
        level.prefs.Ads(c.ads);
        BrantlowGamesSdk* sdk = c.wrapper ? &t.object("AdKit").addComponent<BrantlowGamesSdk>() : nullptr;
        level.build(2);
        // Looks for a scheduled call by its name, so these strings must keep the wrapper's
        // spelling; without a wrapper the answer is false.
        auto asked = [&](const char* reload) { return sdk && sdk->isInvoking(reload); };
        EXPECT_EQ(asked("LoadIntersitial"), c.asked) << "at level start";
        level.controller->btn_pause();
        EXPECT_EQ(asked("LoadIntersitial2"), c.asked) << "at pause";
        level.controller->btn_resume();
        level.controller->LevelComplete();
        t.run(5.1);
        EXPECT_EQ(asked("LoadIntersitial3"), c.asked) << "at level complete";
        EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
    }
}

struct KillCase {
    int kills, made;
    bool completes;
};

TEST(KillWatch, CompletesTheLevelOnTheKillAfterItsCount) {
    // The count must be exceeded, not just reached: with 9, nine kills do not complete the level
    // and ten do; with 0, the first kill is enough.
    const KillCase cases[] = {{0, 1, true}, {9, 9, false}, {9, 10, true}};
    for (const KillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.made << " of " << c.kills);
        TestWorld t;
        LevelScene level{t};
        Enemy_Health::KillsCounter = 5;  // left over from the last level
        level.build(2);
        auto& watcher = t.object("Watcher").addComponent<LevelComplete>();
        watcher.kills = c.kills;
        t.frames(1);
        EXPECT_EQ(Enemy_Health::KillsCounter, 0);
        // Set only after the watcher's first frame, which resets the shared counter; a value
        // written earlier would be lost.
        Enemy_Health::KillsCounter = c.made;
        t.frames(1);
        EXPECT_EQ(level.controller->isCompleted, c.completes);
        // complete is true while the watcher still waits and false once it has fired, the opposite
        // of isCompleted.
        EXPECT_EQ(watcher.complete, !c.completes);
    }
}

TEST_F(LevelFlow, TheReferencesPublishTheTagsAndThePlayer) {
    eng::SceneObject& player = t.object("Hero");
    player.tag = "Player";
    auto& refs = t.object("Refs").addComponent<GameManager_References>();
    // The component publishes its tags when it is enabled, so it is switched off while the fields
    // are set and then on again. The player is found by its tag, since the object itself is called
    // Hero.
    refs.setEnabled(false);
    refs.PlayerTag = "Player";
    refs.Detect = "Detect";
    refs.EnemyTag = "Enemy";
    refs.setEnabled(true);
    EXPECT_EQ(GameManager_References::_PlayerTag, "Player");
    EXPECT_EQ(GameManager_References::_Detect, "Detect");
    EXPECT_EQ(GameManager_References::_EnemyTag, "Enemy");
    EXPECT_EQ(GameManager_References::_Player.get(), &player);
}
