/*
 * Plays rewarded videos while a hand-built level controller is live instead of the menu, and
 * checks that the controller receives the outcome. SetUp starts from zero ammo, adds the ad kit,
 * wires the controller and lets time pass for a video to load. The tests then show it through the
 * static AmmoRewards instance and either wait it out or tap skip.
 */
#include "engine/ads/local_ad_network.h"
#include "engine/ui/rich_text.h"
#include "game/ads/ammo_rewards.h"
#include "game/menus/menu_test.h"
#include "game/progress/game_manager.h"

namespace {

// The level controller with just the panels a rewarded video touches.
struct RewardedVideoInALevel : testing_support::MenuTest {
    rotline::GameManager* level = nullptr;

    eng::Ref<eng::SceneObject> panel(const char* name, bool active) {
        eng::SceneObject& o = t.object(name);
        o.setActive(active);
        return eng::Ref<eng::SceneObject>(&o);
    }
    void SetUp() override {
        prefs.TotalAmmo(0);
        t.scene("GamePlay");
        addAdKit();
        eng::SceneObject& o = t.object("GameManager");
        // Inactive until its panels and text are assigned, so that the controller does not start
        // up with empty references.
        o.setActive(false);
        level = &o.addComponent<rotline::GameManager>();
        level->pnGamePlay = panel("pnGamePlay", false);
        level->PnAmmo = panel("PnAmmo", true);
        level->Pnthanks = panel("Pnthanks", false);
        level->pnfailed = panel("pnfailed", false);
        level->pnPleaseWait = panel("pnPleaseWait", false);
        level->textcash = eng::Ref<eng::ui::RichText>(&t.object("Cash").addComponent<eng::ui::RichText>());
        o.setActive(true);
        t.run(2.6);
    }
};

TEST_F(RewardedVideoInALevel, WatchedToTheEndPaysTheLevelControllersHundred) {
    rotline::AmmoRewards::instance->ShowAmmoRewardedAd();
    t.run(eng::LocalAdNetwork::kRewardedSeconds + 0.1);
    EXPECT_EQ(prefs.TotalAmmo(), 100);
    EXPECT_TRUE(level->Pnthanks->activeSelf());
    EXPECT_FALSE(level->PnAmmo->activeSelf());
}

TEST_F(RewardedVideoInALevel, SkippedShowsTheLevelsFailurePanel) {
    rotline::AmmoRewards::instance->ShowAmmoRewardedAd();
    t.frames(1);
    ASSERT_TRUE(tap("op:btn_skip"));
    t.frames(2);
    EXPECT_EQ(prefs.TotalAmmo(), 0);
    EXPECT_TRUE(level->pnfailed->activeSelf());
    // The controller clears the flag when it shows its panel, so the failure is reported once.
    EXPECT_FALSE(rotline::AmmoRewards::instance->failed);
}

}  // namespace
