/*
 * Checks the in-level interface templates apart from the shipped level, by building a small scene
 * from JSON around them. Each test makes its own HudLevel, which saves the cash, loads the scene
 * and runs a frame, then drives the interface through button taps, controller calls, run
 * statistics or damage to an enemy. Results are read back from the objects a player would see,
 * found by path, and from the saved preferences and the time scale. The paths are therefore part
 * of what is tested: renaming an object in a template breaks the tests that look for it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_taps.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/progress/game_manager.h"
#include "game/progress/preferences.h"
#include "game/progress/run_stats.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// Must equal ZombieKillReawrd in the scene JSON below, which is a raw string and cannot use the
// constant.
constexpr int kReward = 25;
// The same label that the JSON wires into textcash, so the two paths have to change together.
constexpr const char* kCash = "/TouchControlRig/TouchCanvas/Cash/CashText";

// The in-level interface as a level places it: the rig, the panels (which carry the
// level controller) with the cash label wired in, and a level starter of two levels.
struct HudLevel {
    TestWorld t;
    Preferences& prefs = Preferences::Instance();
    GameManager* controller = nullptr;

    // The cash is saved before the scene is built, because the label takes its first text from it.
    // The two levels are empty, inactive objects: the level starter needs something to refer to,
    // not something to play.
    HudLevel() {
        prefs.Cash(340);
        // The part after # names the component on the object at that path. Components listed
        // beside a template set fields on what the template brings, which is how the controller
        // gets its cash label.
        nlohmann::json objects = nlohmann::json::parse(R"([
            { "name": "Level1", "active": false },
            { "name": "Level2", "active": false },
            { "name": "LevelManager", "components": [
                { "type": "LevelManager", "Levels": ["/Level1", "/Level2"], "ZombieKillReawrd": 25 } ] },
            { "template": "hud/touch_control_rig" },
            { "template": "hud/level_panels", "components": [
                { "type": "GameManager", "textcash": "/TouchControlRig/TouchCanvas/Cash/CashText#RichText" } ] }
        ])");
        std::vector<std::string> errors;
        auto scene = eng::readScene({{"name", "Level"}, {"objects", objects}}, "Level.json", errors);
        // Every read error is reported before the throw below, so a broken template shows all its
        // messages and not just the first.
        for (const auto& e : errors) ADD_FAILURE() << e;
        if (!scene) throw std::runtime_error("the interface did not load");
        t.world().setActiveScene(t.world().addScene(std::move(scene)));
        controller = find("/LevelPanels").getComponent<GameManager>();
        t.frames(1);
    }

    // Throws with the path instead of returning null, so a renamed or missing object fails the
    // test with its name rather than crashing at the first use.
    eng::SceneObject& find(const std::string& path) {
        eng::SceneObject* o = t.world().find(path);
        if (!o) throw std::runtime_error("nothing at " + path);
        return *o;
    }
    // Asks for the whole chain of parents, so an active object under a hidden panel counts as
    // hidden.
    bool shown(const std::string& path) { return find(path).activeInHierarchy(); }
    // The names come out in the order of this list, not the order in which panels opened, so
    // expected lists must follow it: pnGamePlay before Pnthanks.
    std::vector<std::string> shownPanels() {
        std::vector<std::string> out;
        for (const char* p :
             {"pnGamePlay", "pnLevelComplete", "pnGameOver", "pnPause", "PnAmmo", "Pnthanks", "pnfailed", "pnPleaseWait"})
            if (shown(std::string("/LevelPanels/") + p)) out.push_back(p);
        return out;
    }
};

}  // namespace

TEST(LevelHud, StartsInPlayWithTheSavedCashAndNoErrors) {
    HudLevel h;
    ASSERT_NE(h.controller, nullptr);
    h.t.run(1);
    EXPECT_EQ(h.t.log().count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(h.shownPanels(), std::vector<std::string>{"pnGamePlay"});
    EXPECT_EQ(h.find(kCash).getComponent<eng::ui::RichText>()->text, "340");
    // These parts stay visible with no touch in use, unlike the controls checked in the next test.
    for (const char* always : {"AIM", "Health/HealthBar", "Ammo/AmmoText", "Grenades/GrenadeText", "Cash"})
        EXPECT_TRUE(h.shown(std::string("/TouchControlRig/TouchCanvas/") + always)) << always;
}

TEST(LevelHud, TouchControlsShowOnlyWhileTouchIsInUse) {
    HudLevel h;
    const std::string fire = "/TouchControlRig/TouchCanvas/TouchControls/Fire";
    EXPECT_FALSE(h.shown(fire));
    // The flag alone changes nothing on screen until a frame has run. The ammunition label is
    // checked afterwards to show that it stays up with the touch controls.
    h.t.world().service<eng::ui::TouchMode>().inUse = true;
    h.t.frames(1);
    EXPECT_TRUE(h.shown(fire));
    EXPECT_TRUE(h.shown("/TouchControlRig/TouchCanvas/Ammo/AmmoText"));
}

// Compares the wiring only and presses nothing, since several of these operations leave the level.
TEST(LevelHud, EveryPanelButtonCallsItsLevelControllerOperation) {
    HudLevel h;
    struct Case {
        const char* button;
        const char* op;
    };
    const Case cases[] = {
        {"pnGamePlay/Pause", "btn_pause"},
        {"pnPause/Card/Resume", "btn_resume"},
        {"pnPause/Card/Replay", "btn_Replay"},
        {"pnPause/Card/MainMenu", "btn_MainMenu"},
        {"pnLevelComplete/Card/nextButton", "btn_Next"},
        {"pnLevelComplete/Card/Replay", "btn_Replay"},
        {"pnLevelComplete/Card/MainMenu", "btn_MainMenu"},
        {"pnGameOver/Card/Replay", "btn_Replay"},
        {"pnGameOver/Card/MainMenu", "btn_MainMenu"},
        {"PnAmmo/Card/Video", "btn_video"},
        {"PnAmmo/Card/MainMenu", "btn_MainMenu"},
        {"Pnthanks/Card/Resume", "btn_resume2"},
        {"pnfailed/Card/Retry", "btn_video"},
        {"pnfailed/Card/MainMenu", "btn_MainMenu"},
    };
    for (const Case& c : cases) {
        auto* button = h.find(std::string("/LevelPanels/") + c.button).getComponent<eng::ui::Button>();
        ASSERT_NE(button, nullptr) << c.button;
        // Guards the indexing below and also catches a button wired twice, which would run its
        // operation twice for one tap.
        ASSERT_EQ(button->onClick.size(), 1u) << c.button;
        EXPECT_EQ(button->onClick[0].target.get(), h.controller) << c.button;
        EXPECT_EQ(button->onClick[0].op, c.op) << c.button;
    }
    EXPECT_EQ(h.controller->nextButton.get(), &h.find("/LevelPanels/pnLevelComplete/Card/nextButton"));
}

// The steps share one level and run in order, each starting from the panels and time scale the one
// before left behind.
TEST(LevelHud, PauseResumeAndTheThanksPanelSwapPanelsAndTime) {
    HudLevel h;
    struct Step {
        const char* tap;  // a button path under the panels, or empty to call ShowThanks()
        std::vector<std::string> panels;
        float timeScale;
    };
    const Step steps[] = {
        {"pnGamePlay/Pause", {"pnPause"}, 0},
        {"pnPause/Card/Resume", {"pnGamePlay"}, 1},
        {"", {"pnGamePlay", "Pnthanks"}, 0},
        {"Pnthanks/Card/Resume", {"pnGamePlay"}, 1},
    };
    const int ammoBefore = h.prefs.TotalAmmo();
    for (const Step& s : steps) {
        SCOPED_TRACE(*s.tap ? s.tap : "ShowThanks");
        if (*s.tap) {
            EXPECT_TRUE(eng::ui::tapButton(h.t.world(), std::string("/LevelPanels/") + s.tap));
        } else {
            // The clock is stopped here by hand, so this step's 0 is the test's own doing; the
            // next step's 1 is what shows that Resume starts it again.
            eng::Time::setTimeScale(0);
            h.controller->ShowThanks();
        }
        EXPECT_EQ(h.shownPanels(), s.panels);
        EXPECT_EQ(eng::Time::timeScale(), s.timeScale);
    }
    // The whole walk through the panels adds the 100 rounds of the thanks panel exactly once;
    // pausing and resuming add none.
    EXPECT_EQ(h.prefs.TotalAmmo(), ammoBefore + 100);
}

// Out of rounds with cash to spare, the player buys the shop's pack and plays on; with too
// little left for another, the offer greys out and says how much is missing.
TEST(LevelHud, TheOutOfAmmunitionPanelSellsRoundsForCashAndPlayGoesOn) {
    HudLevel h;  // 340 cash
    const int ammoBefore = h.prefs.TotalAmmo();
    const std::string buy = "/LevelPanels/PnAmmo/Card/BuyAmmo";
    h.controller->AmmoEmpty();
    h.t.frames(1);
    ASSERT_TRUE(eng::ui::tapButton(h.t.world(), buy));
    // The pack costs 250: 340 - 250 leaves 90, which is 160 short of a second pack, the amount the
    // offer names further down.
    EXPECT_EQ(h.prefs.Cash(), 90);
    EXPECT_EQ(h.prefs.TotalAmmo(), ammoBefore + 500);
    EXPECT_EQ(h.shownPanels(), std::vector<std::string>{"pnGamePlay"});
    EXPECT_EQ(eng::Time::timeScale(), 1);
    h.controller->AmmoEmpty();
    h.t.frames(1);
    // A greyed-out button refuses the tap, so the cash below is still 90.
    EXPECT_FALSE(eng::ui::tapButton(h.t.world(), buy));
    EXPECT_EQ(h.find(buy + "/250").getComponent<eng::ui::Text>()->text, "500 AMMO  Need $160");
    EXPECT_EQ(h.prefs.Cash(), 90);
}

// The end cards tell the run: kills, cash earned (not what was spent), time, and accuracy with a shotgun's
// pellets counted once a round; game over also says what killed the player. Nothing
// counts once the run is over.
TEST(LevelHud, TheEndCardsTellTheRunAndTheGameOverCardItsCause) {
    // Both passes expect the same figures although the statistics are static, so a new level has
    // to start them from zero; otherwise the second pass would show 4 kills.
    for (bool over : {true, false}) {
        SCOPED_TRACE(over ? "game over" : "level complete");
        HudLevel h;
        h.t.run(65);
        // Four rounds are fired in all. The first two miss, the third hits with two pellets and
        // the fourth with one, so 2 of 4 rounds hit, or 50%. Counting pellets instead would give 3
        // of 4, or 75%.
        for (int round = 0; round < 3; ++round) RunStats::shotFired();
        RunStats::enemyHit();  // the last round's pellets
        RunStats::enemyHit();
        RunStats::shotFired();
        RunStats::enemyHit();
        RunStats::enemyKilled();
        RunStats::enemyKilled();
        h.prefs.AddCash(50);  // the two kills' pay
        RunStats::cashEarned(50);
        h.prefs.AddCash(-30);  // a reload bought with cash: spent, not earned less
        RunStats::playerHurtBy("a runner");
        if (over) {
            h.controller->GameOver();
        } else {
            h.controller->LevelComplete();
        }
        // These come after the end and must leave the card alone. Counted, they would make it 3
        // kills and 2 hits in 5 rounds, or 40%.
        RunStats::shotFired();
        RunStats::enemyKilled();
        const std::string card = over ? "/LevelPanels/pnGameOver/Card/" : "/LevelPanels/pnLevelComplete/Card/";
        auto value = [&](const std::string& stat) { return h.find(card + stat + "/Value").getComponent<eng::ui::Text>()->text; };
        EXPECT_EQ(value("Kills"), "2");
        EXPECT_EQ(value("Cash"), "$50");
        EXPECT_EQ(value("Time"), "1:05");
        EXPECT_EQ(value("Accuracy"), "50%");
        if (over) {
            EXPECT_EQ(h.find(card + "Cause").getComponent<eng::ui::Text>()->text, "Killed by a runner");
        }
    }
}

TEST(LevelHud, TheWaysOutShowPleaseWaitAndLoadTheirScene) {
    struct Case {
        const char* panel;
        const char* button;
        const char* scene;
        int levelAfter;
    };
    const Case cases[] = {
        {"pnLevelComplete", "nextButton", "LoadingScene", 2},
        {"pnGameOver", "Replay", "LoadingScene", 1},
        {"pnPause", "MainMenu", "MainMenu", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new level for each case, because the tap loads another scene and the old one is gone.
        HudLevel fresh;
        fresh.prefs.Level(1);
        // The panel is switched on directly, without ending or pausing the run, so that only its
        // button is under test.
        fresh.find(std::string("/LevelPanels/") + c.panel).setActive(true);
        EXPECT_TRUE(eng::ui::tapButton(fresh.t.world(), std::string("/LevelPanels/") + c.panel + "/Card/" + c.button));
        EXPECT_TRUE(fresh.shown("/LevelPanels/pnPleaseWait"));
        // Next saves level 2 before the loading scene comes up, while the other two ways out leave
        // the saved level at 1.
        EXPECT_EQ(fresh.prefs.Level(), c.levelAfter);
        fresh.t.run(0.6);
        EXPECT_EQ(eng::Scenes::activeName(), c.scene);
    }
}

TEST(LevelHud, EnemiesHangTheirBarsUnderPowersAndPayIntoTheCashLabel) {
    HudLevel h;
    eng::SceneObject& zombie = h.t.object("Zombie");
    // Kept inactive while the components and their fields are put in place, so that the enemy
    // wakes with everything set.
    zombie.setActive(false);
    zombie.addComponent<Enemy_Master>();
    zombie.addComponent<Enemy_TakeDamage>();
    zombie.addComponent<eng::CapsuleCollider>();
    auto& health = zombie.addComponent<Enemy_Health>();
    health.EnemyHealth = 60;
    health.sphere = &h.t.object("Marker", &zombie.transform());
    health.RewardText = h.find("/TouchControlRig/TouchCanvas/Powers/Reward/RewardText").getComponent<eng::ui::Text>();
    health.cashtext = h.find(kCash).getComponent<eng::ui::RichText>();
    zombie.setActive(true);

    eng::SceneObject& powers = h.find("/TouchControlRig/TouchCanvas/Powers");
    ASSERT_TRUE(health.power2);
    // The test never sets Power: the enemy finds the slider itself, and power2 is its own bar,
    // hung under Powers.
    EXPECT_EQ(health.Power.get(), &h.find("/TouchControlRig/TouchCanvas/Slider"));
    EXPECT_EQ(health.power2->transform().parent(), &powers.transform());
    EXPECT_FALSE(health.power2->activeSelf()) << "hidden until the first hit";

    zombie.getComponent<Enemy_TakeDamage>()->ProcessDamage(20);
    EXPECT_TRUE(health.power2->activeInHierarchy());
    // 60 health less 20 leaves 40, so the bar stands at 40/60, about two thirds.
    EXPECT_FLOAT_EQ(health.power2->getComponent<eng::ui::Slider>()->normalizedValue(), 40.f / 60);

    // The remaining 40 go in one blow, which kills. The reward and the cash label, 340 + 25 = 365,
    // are checked before another frame runs, so the pay has to arrive within this call.
    zombie.getComponent<Enemy_TakeDamage>()->ProcessDamage(40);
    ASSERT_TRUE(health.reward);
    EXPECT_EQ(health.reward->transform().parent(), &powers.transform());
    EXPECT_TRUE(health.reward->activeInHierarchy());
    EXPECT_EQ(health.reward->getComponentInChildren<eng::ui::Text>()->text, "+" + std::to_string(kReward));
    EXPECT_EQ(health.cashtext->text, std::to_string(340 + kReward));
    h.t.frames(1);
    EXPECT_EQ(h.t.log().count(eng::LogLevel::Error), 0u);
}
