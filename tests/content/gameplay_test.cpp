// The shipped GamePlay scene as the player meets it: each level played to its end by
// the autoplay player through the controls alone, the pay of a kill, and death.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/core/scene_query.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rich_text.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/health/player_health.h"
#include "game/progress/game_manager.h"
#include "game/progress/level_complete.h"
#include "game/progress/level_manager.h"
#include "game/progress/preferences.h"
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

}  // namespace

class EachLevel : public ::testing::TestWithParam<int> {};

// Each level on its own, so they play side by side.
TEST_P(EachLevel, TheAutoplayPlayerCompletesItWithinTenMinutes) {
    const int level = GetParam();
    {
        // The weapon a player would have bought by then with the cash of the levels before.
        GamePlay g(level, level, level == 1 ? "weapon0" : level == 2 ? "weapon2" : "weapon4");
        g.t.world().service<eng::Input>().addSource(std::make_unique<AutoplayBot>());
        int startCash = g.prefs.Cash();
        ASSERT_TRUE(g.runUntil(kTenMinutes, [&] { return g.game().isCompleted || g.game().isOver; }));
        EXPECT_TRUE(g.game().isCompleted);
        EXPECT_FALSE(g.game().isOver);
        int kills = Enemy_Health::KillsCounter;
        EXPECT_GT(kills, LevelManager::instance->Levels.at(static_cast<std::size_t>(level - 1))
                             ->getComponentInChildren<LevelComplete>()
                             ->kills);
        EXPECT_EQ(g.prefs.Cash(), startCash + kills * LevelManager::instance->ZombieKillReawrd);
        EXPECT_EQ(g.prefs.LevelUnlock(), std::min(level + 1, 3));
        g.t.run(5.5);
        EXPECT_TRUE(g.game().pnLevelComplete->activeSelf());
        EXPECT_EQ(g.game().nextButton->activeSelf(), level < 3);
        for (const auto& line : g.t.log().lines()) {
            EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
            if (HasFailure() && line.text.starts_with("autoplay:")) std::printf("%s\n", line.text.c_str());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EachLevel, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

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

TEST(GamePlayLevels, DeathShowsTheGameOverPanelTwoSecondsLater) {
    GamePlay g(1);
    g.t.run(1);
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
