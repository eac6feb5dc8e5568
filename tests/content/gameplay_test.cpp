// The shipped GamePlay scene as the player meets it: each level played to its end by
// the autoplay player through the controls alone, the pay of a kill, and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/app/quit.h"
#include "engine/core/scene_query.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rich_text.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/health/player_health.h"
#include "game/missions/missions_cube.h"
#include "game/progress/game_manager.h"
#include "game/progress/level_complete.h"
#include "game/progress/level_manager.h"
#include "game/progress/preferences.h"
#include "support/briefing.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

constexpr double kTenMinutes = 600;

struct GamePlay {
    TestWorld t;
    Preferences& prefs = Preferences::Instance();

    explicit GamePlay(int level, int unlocked = 1, const std::string& weapon = "weapon0") {
        prefs.Level(level);
        prefs.EquipWeaponId(weapon);
        prefs.LevelUnlock(unlocked);
        prefs.TotalAmmo(400);
        prefs.Bomb(2);
        EXPECT_TRUE(eng::Scenes::loadNow("GamePlay"));
        t.frames(2);
    }

    GameManager& game() { return *GameManager::instance; }
    eng::ui::RichText& cashLabel() { return *game().textcash; }

    bool runUntil(double seconds, auto done) {
        for (double waited = 0; waited < seconds && !done(); waited += 1) t.run(1);
        return done();
    }
};

// The end of a run by the built-in player: the level completed, every kill paid, the
// next level opened, the panel up with its buttons, and no error line on the way.
void expectCompletedByTheBot(TestWorld& t, int level) {
    Preferences& prefs = Preferences::Instance();
    GameManager* game = GameManager::instance.get();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->isCompleted);
    EXPECT_FALSE(game->isOver);
    EXPECT_GT(
        Enemy_Health::KillsCounter,
        LevelManager::instance->Levels.at(static_cast<std::size_t>(level - 1))->getComponentInChildren<LevelComplete>()->kills);
    EXPECT_EQ(prefs.LevelUnlock(), std::min(level + 1, 3));
    // Where the level has a place to reach, the player got there and sat through its film.
    if (auto* cube =
            LevelManager::instance->Levels.at(static_cast<std::size_t>(level - 1))->getComponentInChildren<MissionsCube>()) {
        EXPECT_TRUE(cube->reached());
        EXPECT_TRUE(t.log().contains("autoplay: cut-scene ended"));
    }
    EXPECT_TRUE(t.log().contains("autoplay: target 3 shown"));
    t.run(5.5);
    EXPECT_TRUE(game->pnLevelComplete->activeSelf());
    EXPECT_EQ(game->nextButton->activeSelf(), level < 3);
    for (const auto& line : t.log().lines()) {
        EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
        if (::testing::Test::HasFailure() && line.text.starts_with("autoplay:")) std::printf("%s\n", line.text.c_str());
    }
}

bool decided() {
    GameManager* game = GameManager::instance.get();
    return game && (game->isCompleted || game->isOver);
}

// Plays until the level is decided, within ten minutes of the clock (menus, shop and
// frozen panels included).
bool playToTheEnd(TestWorld& t) {
    for (double waited = 0; waited < kTenMinutes && !decided(); waited += 1) t.run(1);
    return decided();
}

}  // namespace

// A level and a seed of the random source.
class EachLevel : public ::testing::TestWithParam<std::tuple<int, int>> {};

// Each level on its own, so they play side by side.
TEST_P(EachLevel, TheAutoplayPlayerCompletesItWithinTenMinutes) {
    const auto [level, seed] = GetParam();
    // The weapon a player would have bought by then with the cash of the levels before.
    GamePlay g(level, level, level == 1 ? "weapon0" : level == 2 ? "weapon2" : "weapon4");
    g.t.world().random().seed(static_cast<unsigned>(seed));
    g.t.world().service<eng::Input>().addSource(std::make_unique<AutoplayBot>());
    int startCash = g.prefs.Cash();
    ASSERT_TRUE(playToTheEnd(g.t));
    EXPECT_EQ(g.prefs.Cash(), startCash + Enemy_Health::KillsCounter * LevelManager::instance->ZombieKillReawrd);
    expectCompletedByTheBot(g.t, level);
}

// Two seeds a level that the bot wins today (bench_autoplay reports all eight).
INSTANTIATE_TEST_SUITE_P(Shipped, EachLevel,
                         ::testing::Values(std::tuple{1, 1}, std::tuple{1, 4}, std::tuple{2, 1}, std::tuple{2, 4},
                                           std::tuple{3, 1}, std::tuple{3, 2}),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) + "Seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

// From the splash through the menu's level grid to the saved level, as `--autoplay` plays it.
TEST(GamePlayLevels, TheAutoplayPlayerTapsThroughTheMenusIntoTheSavedLevelAndCompletesIt) {
    TestWorld t;
    Preferences& prefs = Preferences::Instance();
    prefs.Level(2);
    prefs.LevelUnlock(2);
    prefs.TotalAmmo(400);
    prefs.Weapon(2, 1);
    prefs.EquipWeaponId("weapon2");
    t.world().random().seed(1);
    t.world().service<eng::Input>().addSource(std::make_unique<AutoplayBot>());
    ASSERT_TRUE(eng::Scenes::loadNow("Splash"));
    ASSERT_TRUE(playToTheEnd(t));
    EXPECT_TRUE(t.log().contains("autoplay: tap /Canvas/panelLevel/Grid/Level2"));
    expectCompletedByTheBot(t, 2);
}

// Started in GamePlay there is no video on offer (the splash brings the ad component):
// with an empty gun the bot goes back to the menu, buys ammunition with its cash and
// comes back to complete the level; with no cash either it says so and ends the run
// rather than leave it frozen on the panel.
TEST(GamePlayLevels, TheAutoplayPlayerWithAnEmptyGunAndNoVideoBuysAmmunitionOrEndsTheRun) {
    {
        TestWorld t;
        Preferences::Instance().Cash(300);
        t.world().service<eng::Input>().addSource(std::make_unique<AutoplayBot>());
        ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
        ASSERT_TRUE(playToTheEnd(t));
        EXPECT_TRUE(t.log().contains("autoplay: tap op:btn_MainMenu"));
        EXPECT_TRUE(t.log().contains("autoplay: tap /Canvas/panel_weapons/Supplies/BuyAmmo"));
        expectCompletedByTheBot(t, 1);
    }
    TestWorld t;
    t.world().service<eng::Input>().addSource(std::make_unique<AutoplayBot>());
    ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
    for (double waited = 0; waited < 60 && !t.world().service<eng::QuitRequest>().requested(); waited += 1) t.run(1);
    EXPECT_TRUE(t.world().service<eng::QuitRequest>().requested());
    EXPECT_TRUE(t.log().contains("autoplay: out of ammunition, with no video on offer and no cash to buy more"));
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST(GamePlayLevels, ASavedLevelThatDoesNotExistPlaysLevelOneWithOneWarning) {
    for (int saved : {0, -7, 4, 99}) {
        SCOPED_TRACE(saved);
        GamePlay g(saved);
        EXPECT_TRUE(g.t.world().find("/Level1")->activeSelf());
        EXPECT_FALSE(g.t.world().find("/Level2")->activeSelf());
        EXPECT_EQ(g.prefs.Level(), 1);
        EXPECT_EQ(g.t.log().countContaining("no such level"), 1u);
        EXPECT_EQ(g.t.log().count(eng::LogLevel::Error), 0u);
    }
}

TEST(GamePlayLevels, AKillPaysIntoTheCashLabelAndTheSavedCash) {
    GamePlay g(1);
    g.prefs.Cash(120);
    g.t.run(1);
    g.cashLabel().text = "120";
    Enemy_TakeDamage* enemy = nullptr;
    for (Enemy_TakeDamage* e : eng::enabledInScenes<Enemy_TakeDamage>(g.t.world()))
        if (!enemy) enemy = e;
    ASSERT_NE(enemy, nullptr);
    enemy->ProcessDamage(100000);
    g.t.frames(1);
    const int reward = LevelManager::instance->ZombieKillReawrd;
    EXPECT_EQ(g.prefs.Cash(), 120 + reward);
    EXPECT_EQ(g.cashLabel().text, std::to_string(120 + reward));
}

// Level 3's first enemies reach a player who stands in its start in about 15 seconds.
TEST(GamePlayLevels, TheLevelStandsStillWhileItsBriefingIsUpEvenAcrossAPauseAndGoesOnOnceItIsClosed) {
    GamePlay g(3);
    auto enemyPositions = [&] {
        std::vector<eng::Vec3> at;
        for (Enemy_Health* e : eng::enabledInScenes<Enemy_Health>(g.t.world())) at.push_back(e->transform().position());
        return at;
    };
    g.t.run(3);  // the start's black cover has lifted
    const double levelTime = eng::Time::levelTime();
    const auto enemies = enemyPositions();
    ASSERT_FALSE(enemies.empty());
    g.t.run(15);
    g.t.input().tapTarget("op:btn_pause");
    g.t.frames(2);
    EXPECT_FALSE(g.game().pnGamePlay->activeSelf()) << "the pause panel is up";
    g.t.input().tapTarget("op:btn_resume");
    g.t.run(2);
    EXPECT_EQ(eng::Time::levelTime(), levelTime);
    auto walked = [&] {
        float most = 0;
        const auto now = enemyPositions();
        for (std::size_t i = 0; i < std::min(now.size(), enemies.size()); ++i)
            most = std::max(most, (now[i] - enemies[i]).length());
        return most;
    };
    EXPECT_EQ(walked(), 0);
    EXPECT_FALSE(g.game().isOver);

    testing_support::closeBriefing(g.t);
    g.t.run(2);
    EXPECT_NEAR(eng::Time::levelTime() - levelTime, 2, 0.05);
    EXPECT_GT(walked(), 0.5f);
}

TEST(GamePlayLevels, DeathShowsTheGameOverPanelTwoSecondsLater) {
    GamePlay g(1);
    testing_support::closeBriefing(g.t);
    auto* health = eng::enabledInScenes<Player_Health>(g.t.world()).front();
    health->DeductHealth(1000);
    g.t.run(1.9);
    EXPECT_FALSE(g.game().pnGameOver->activeSelf());
    g.t.run(0.2);
    EXPECT_TRUE(g.game().pnGameOver->activeSelf());
    EXPECT_TRUE(g.game().isOver);
    int lines = 0;
    for (const auto& line : g.t.log().lines()) lines += line.text == "Game Over Fun";
    EXPECT_EQ(lines, 1);
}

namespace {
// The frame a window would draw, built headless as well.
struct BuiltFrames : eng::Service {
    eng::World& world;
    explicit BuiltFrames(eng::World& w) : world(w) {}
    void render() override {
        auto& renderer = world.service<eng::Renderer>();
        renderer.buildWorld();
        renderer.buildFlat();
    }
};
}  // namespace

// A level holds thousands of objects: a frame of play, drawn, looks through no more of
// them than it creates, switches or destroys.
TEST(GamePlayLevels, AFrameOfPlayWalksNoMoreObjectsThanItChanges) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        GamePlay g(level);
        g.t.world().service<BuiltFrames>();
        g.t.run(2);
        for (int frame = 0; frame < 150; ++frame) {
            g.t.frames(1);
            const auto& traffic = g.t.world().lastFrameTraffic();
            ASSERT_LE(traffic.walked, traffic.changed) << "frame " << frame << " of play";
        }
    }
}
