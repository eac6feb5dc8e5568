// A full-screen ad over the shipped level: as on a phone, where the ad sends the game
// to the background, nothing in the level moves while it is up, and its own countdown
// and close button carry on.
#include <map>

#include "engine/ads/ad_screen.h"
#include "engine/ads/local_ad_network.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_query.h"
#include "engine/core/time.h"
#include "game/enemies/enemy_health.h"
#include "game/menus/menu_test.h"
#include "game/progress/game_manager.h"
#include "support/briefing.h"

namespace {

struct AdOverALevel : testing_support::MenuTest {
    eng::LocalAdNetwork& network = t.world().service<eng::LocalAdNetwork>();

    void SetUp() override {
        prefs.Level(1);
        prefs.TotalAmmo(400);
        addAdKit();
        t.run(1);  // the interstitials are in
        ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
        t.frames(1);
    }
    std::map<const eng::SceneObject*, eng::Vec3> enemyPositions() {
        std::map<const eng::SceneObject*, eng::Vec3> out;
        for (rotline::Enemy_Health* h : eng::enabledInScenes<rotline::Enemy_Health>(t.world()))
            out[&h->object()] = h->transform().position();
        return out;
    }
    eng::AdScreen& screen() { return *t.world().find("/AdScreen")->getComponent<eng::AdScreen>(); }
};

TEST_F(AdOverALevel, TheLevelStandsStillUnderTheStartInterstitialAndGoesOnOnceItIsClosed) {
    ASSERT_TRUE(network.isShowing());  // the level-start interstitial
    const auto enemies = enemyPositions();
    ASSERT_FALSE(enemies.empty());
    const double time = eng::Time::time(), levelTime = eng::Time::levelTime();
    const float countdown = screen().remaining;
    eng::AudioSource& groan = t.object("Groan").addComponent<eng::AudioSource>();
    groan.clip.name = "footsteps_walk";
    groan.loop = true;
    groan.play();

    t.run(eng::LocalAdNetwork::kInterstitialSeconds + 0.1);
    EXPECT_EQ(eng::Time::time(), time);
    EXPECT_EQ(eng::Time::levelTime(), levelTime);
    EXPECT_EQ(enemyPositions(), enemies);
    EXPECT_EQ(groan.time(), 0);                       // and no sound plays on
    EXPECT_LT(screen().remaining, countdown - 2.9f);  // the ad's own countdown ran on real time
    ASSERT_TRUE(tap("op:btn_close"));
    t.frames(1);
    EXPECT_FALSE(network.isShowing());

    testing_support::closeBriefing(t);  // the level then stands for its briefing
    const double resumed = eng::Time::time();
    t.run(3);
    EXPECT_NEAR(eng::Time::time() - resumed, 3, 0.05);
    EXPECT_NE(enemyPositions(), enemies);
    EXPECT_GT(groan.time(), 0);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

}  // namespace
