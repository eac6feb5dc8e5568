/*
 * Follows a rewarded video from the menu button to the ammo count, the panels and the log, and
 * covers the interstitials' countdown and reload. SetUp fixes the network's mode, adds the ad kit,
 * loads the menu and runs until the first video is in. Tests tap the button, then watch, skip or
 * let the mode decide; AmmoRewards keeps a failure in its failed flag until a menu or level shows
 * it.
 */
#include <filesystem>
#include <fstream>

#include "engine/ads/local_ad_network.h"
#include "engine/core/time.h"
#include "game/ads/ammo_rewards.h"
#include "game/ads/brantlow_games_sdk.h"
#include "game/menus/menu_test.h"

namespace {

using rotline::AmmoRewards;

struct RewardedVideo : testing_support::MenuTest {
    eng::LocalAdNetwork& network = t.world().service<eng::LocalAdNetwork>();

    // Virtual so that AdModes can supply its parameter. SetUp runs after construction, so its call
    // reaches the override.
    virtual eng::AdMode mode() const { return eng::AdMode::Fill; }

    void SetUp() override {
        // Set before the kit is added, so the mode already applies to the first load; NoFill
        // depends on that.
        network.setMode(mode());
        prefs.TotalAmmo(100);
        addAdKit();
        loadMenu();
        t.run(2.6);  // the first rewarded video is in
    }
    AmmoRewards& rewards() { return *AmmoRewards::instance; }
    void watch() { t.run(eng::LocalAdNetwork::kRewardedSeconds + 0.1); }
};

TEST_F(RewardedVideo, WatchedToTheEndInTheMenuAddsExactlyOneHundredAndShowsIt) {
    ASSERT_TRUE(rewards().load);
    tap("/Canvas/MainMenu/Video");
    EXPECT_TRUE(network.isShowing());
    watch();
    EXPECT_EQ(prefs.TotalAmmo(), 200);
    EXPECT_EQ(text("/Canvas/AmmoLabel"), "200");
    EXPECT_TRUE(shown("/Canvas/panel_tahnks"));
    EXPECT_TRUE(t.log().contains("AdKit Rewarded Ad Completed"));
    EXPECT_FALSE(network.isShowing());
}

TEST_F(RewardedVideo, EndsInRealTimeWhileTheGameIsPaused) {
    tap("/Canvas/MainMenu/Video");
    eng::Time::setTimeScale(0);
    watch();
    EXPECT_EQ(prefs.TotalAmmo(), 200);
}

TEST_F(RewardedVideo, IsOfferedUpTo998RoundsAndNotFrom999) {
    for (int ammo : {998, 999}) {
        // Set anew in each round, because the video watched at 998 pays out and changes the count.
        prefs.TotalAmmo(ammo);
        t.run(1);  // any earlier video's reload is in
        tap("/Canvas/MainMenu/Video");
        EXPECT_EQ(network.isShowing(), ammo == 998) << ammo;
        watch();
    }
}

TEST_F(RewardedVideo, SkippedShowsTheFailurePanelAndAsksForANewVideo) {
    tap("/Canvas/MainMenu/Video");
    t.frames(2);
    // Counted before the skip, so the difference of one is the reload and earlier loads do not
    // matter.
    std::size_t loadsBefore = t.log().countContaining("Loading Ad: Rewarded_Android");
    ASSERT_TRUE(tap("op:btn_skip"));
    t.frames(2);
    EXPECT_EQ(prefs.TotalAmmo(), 100);
    EXPECT_TRUE(shown("/Canvas/panel_failed"));
    EXPECT_FALSE(rewards().failed);
    EXPECT_EQ(t.log().countContaining("Loading Ad: Rewarded_Android"), loadsBefore + 1);
}

TEST_F(RewardedVideo, ACompletionForAnotherUnitCountsAsAFailure) {
    // The state is Completed, yet the unit is not the one this game shows, so nothing is paid.
    rewards().onShowComplete("Rewarded_iOS", eng::AdShowCompletionState::Completed);
    t.frames(1);
    EXPECT_EQ(prefs.TotalAmmo(), 100);
    EXPECT_TRUE(shown("/Canvas/panel_failed"));
}

TEST_F(RewardedVideo, ASecondTapBeforeTheReloadAsksForALoadInsteadOfShowing) {
    tap("/Canvas/MainMenu/Video");
    EXPECT_FALSE(rewards().load);
    ASSERT_TRUE(tap("op:btn_skip"));
    t.frames(1);
    // Closes the first failure panel, so the one found at the end must come from the second tap.
    tap("/Canvas/panel_failed/Card/Continue");
    tap("/Canvas/MainMenu/Video");
    EXPECT_FALSE(network.isShowing());
    EXPECT_TRUE(shown("/Canvas/panel_failed"));
}

TEST_F(RewardedVideo, AFailureWithNoMenuOrLevelLiveWaitsForTheNextMenu) {
    tap("/Canvas/MainMenu/Video");
    const std::filesystem::path elsewhere = t.dataDir() / "elsewhere.json";
    std::ofstream(elsewhere) << R"({"name": "Elsewhere", "objects": [{"name": "Nothing"}]})";
    ASSERT_TRUE(eng::Scenes::loadNow(elsewhere.string()));  // neither a menu nor a level controller
    ASSERT_TRUE(tap("op:btn_skip"));                        // the ad screen outlives the scene
    t.run(1);
    // Nobody live could show the failure, so the flag stays set through a second of frames and the
    // next menu picks it up.
    EXPECT_TRUE(rewards().failed);
    loadMenu();
    t.frames(1);
    EXPECT_FALSE(rewards().failed);
    EXPECT_TRUE(shown("/Canvas/panel_failed"));
}

struct ModeCase {
    const char* name;
    eng::AdMode mode;
    const char* logged;
};

struct AdModes : RewardedVideo, ::testing::WithParamInterface<ModeCase> {
    eng::AdMode mode() const override { return GetParam().mode; }
};

TEST_P(AdModes, ShowTheFailurePanelAndPayNothingWhenTheVideoIsNotWatched) {
    tap("/Canvas/MainMenu/Video");
    // Skip mode plays the video until it may be skipped. The other two modes fail without playing,
    // and the same wait covers them.
    t.run(eng::LocalAdNetwork::kSkipSeconds + 0.5);  // no tap: skip mode closes the video itself
    EXPECT_TRUE(t.log().contains(GetParam().logged));
    EXPECT_EQ(prefs.TotalAmmo(), 100);
    EXPECT_TRUE(shown("/Canvas/panel_failed"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AdModes,
    ::testing::Values(ModeCase{"Skip", eng::AdMode::Skip, "Loading Ad: "},
                      ModeCase{"FailShow", eng::AdMode::FailShow, "Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR"},
                      ModeCase{"NoFill", eng::AdMode::NoFill, "Error loading Ad Unit Rewarded_Android: NO_FILL"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedVideo, InterstitialsCloseOnlyAfterTheirCountdownAndReloadFiveSecondsLater) {
    rotline::BrantlowGamesSdk& sdk = *rotline::BrantlowGamesSdk::instance;
    ASSERT_TRUE(network.isLoaded("Android_Interstitial"));
    sdk.ShowIntersital();
    // Showing uses up the loaded ad at once, so a new load is needed before the next show.
    EXPECT_FALSE(network.isLoaded("Android_Interstitial"));
    t.frames(1);
    // The tap finds no close button to press while the countdown runs, and succeeds once
    // kInterstitialSeconds have passed.
    EXPECT_FALSE(tap("op:btn_close"));
    t.run(eng::LocalAdNetwork::kInterstitialSeconds);
    EXPECT_TRUE(tap("op:btn_close"));
    t.frames(1);
    EXPECT_FALSE(network.isShowing());
    t.run(5.6);  // of game time, which stood still while the ad was up
    EXPECT_TRUE(network.isLoaded("Android_Interstitial"));
}

}  // namespace
