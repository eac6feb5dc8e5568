/*
 * Tests two ways of keeping a player's health, each paired with its own event hub and both drawing
 * on the same slider and overlay. The first takes hits through its hub and flashes the overlay,
 * while the second takes direct blows, fades the overlay in and out and plays a hurt sound. Health
 * changes at the call itself, but overlay changes need frames, and the game over follows two
 * seconds after the hit that causes it. The game over is detected by counting its log line.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/terrain_collider.h"
#include "game/health/player_health.h"
#include "game/health/player_health2.h"
#include "game/progress/level_scene.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::LevelScene;
using testing_support::TestWorld;

namespace {

// A level with its controller, and a player carrying both health pairs on one slider
// and one overlay each.
struct PlayerHealth : ::testing::Test {
    // The world must come first, because the level and the objects below are made from it in order
    // of declaration.
    TestWorld t;
    LevelScene level{t};
    eng::SceneObject& player = t.object("Player");
    eng::ui::Slider& slider = t.object("Health").addComponent<eng::ui::Slider>();
    eng::ui::Image& overlay = t.object("Damage").addComponent<eng::ui::Image>();

    PlayerHealth() {
        level.build(1);
        slider.maxValue = 100;
        overlay.color = {1, 1, 1, 0};
    }

    // The player is inactive while the parts are added, so health and hub are both present and
    // every field is set before either starts. The frame at the end lets them start before a test
    // sends a hit.
    Player_Health& hubPair(int health = 100) {
        player.setActive(false);
        auto& h = player.addComponent<Player_Health>();
        player.addComponent<Player_Master>();
        h.PlayerHealth = health;
        h.HealthSlider = &slider;
        h.DamageImage = &overlay;
        player.setActive(true);
        t.frames(1);
        return h;
    }

    // Works like hubPair but adds a silent audio source with the hurt clip. Both may be called on
    // one player, which then carries the two pairs together.
    Player_Health2& blowPair(int health = 100, const char* hurt = "zombie_groan_1") {
        player.setActive(false);
        auto& h = player.addComponent<Player_Health2>();
        player.addComponent<Player_Master2>();
        h.PlayerHealth = health;
        h.HealthSlider = &slider;
        h.DamageImage = &overlay;
        auto& source = player.addComponent<eng::AudioSource>();
        source.playOnAwake = false;
        source.clip.name = hurt;
        h.myAudioSource = &source;
        player.setActive(true);
        t.frames(1);
        return h;
    }

    Player_Master& hub() { return *player.getComponent<Player_Master>(); }
    std::size_t gameOvers() { return t.log().countContaining("Game Over Fun"); }
};

}  // namespace

TEST_F(PlayerHealth, AHitLowersTheHealthAndTheSliderAndFlashesForOneFrame) {
    Player_Health& h = hubPair();
    hub().CallEventPlayerHealthDeduction(10);
    EXPECT_EQ(h.PlayerHealth, 90);
    EXPECT_FLOAT_EQ(slider.value(), 90);
    t.frames(1);
    // The frame after the hit shows the full flash colour, and fading begins one frame later.
    EXPECT_EQ(overlay.color, h.flashcolor);
    t.frames(1);
    EXPECT_LT(overlay.color.a, h.flashcolor.a);
    EXPECT_GT(overlay.color.a, 0);
    t.run(3);
    EXPECT_NEAR(overlay.color.a, 0, 1e-3f);
    EXPECT_EQ(overlay.color.r, h.flashcolor.r) << "the red fades out; it does not darken to black";
}

TEST_F(PlayerHealth, TwoHitsInOneFrameFlashOnceAndPlayTheHurtSoundOnce) {
    Player_Health& h = hubPair();
    h.DamageClip.name = "hurt_1";
    std::size_t voices = eng::Audio::current().voiceCount();
    hub().CallEventPlayerHealthDeduction(10);
    hub().CallEventPlayerHealthDeduction(10);
    t.frames(1);
    // Both hits arrive before a frame runs, so they share one flash and one sound, yet each still
    // takes its 10 points.
    EXPECT_EQ(eng::Audio::current().voiceCount(), voices + 1);
    EXPECT_EQ(h.PlayerHealth, 80);
    EXPECT_EQ(h.mytranform.get(), &player.transform());
}

TEST_F(PlayerHealth, ReachingZeroEndsTheGameTwoSecondsLaterAndOnlyOnce) {
    Player_Health& h = hubPair();
    hub().CallEventPlayerHealthDeduction(100);
    // Health goes from 0 to -10 and then -20 while the game over is already waiting. These later
    // hits must not start a second wait.
    hub().CallEventPlayerHealthDeduction(10);
    hub().CallEventPlayerHealthDeduction(10);
    EXPECT_EQ(h.PlayerHealth, -20) << "no lower limit";
    // Checking at 1.9 and again at 2.1 seconds brackets the two-second delay.
    t.run(1.9);
    EXPECT_EQ(gameOvers(), 0u);
    t.run(0.2);
    EXPECT_EQ(gameOvers(), 1u);
    EXPECT_TRUE(level.shown("pnGameOver"));
}

TEST_F(PlayerHealth, HealingDuringTheWaitDoesNotCancelTheGameOver) {
    Player_Health& h = hubPair(10);
    // This hit brings 10 down to 0 and starts the wait. The healing to 50 comes afterwards and
    // doesn't stop it.
    hub().CallEventPlayerHealthDeduction(10);
    hub().CallEventPlayerHealthIncrease(50);
    EXPECT_EQ(h.PlayerHealth, 50);
    t.run(2.1);
    EXPECT_EQ(gameOvers(), 1u);
}

TEST_F(PlayerHealth, HealingStopsAtAHundredOnBothPairs) {
    Player_Health& first = hubPair(80);
    Player_Health2& second = blowPair(80);
    // 80 plus 30 would be 110, so the result of 100 comes from the upper limit.
    first.IncreaseHealth(30);
    second.IncreaseHealth(30);
    EXPECT_EQ(first.PlayerHealth, 100);
    EXPECT_EQ(second.PlayerHealth, 100);
    EXPECT_FLOAT_EQ(slider.value(), 100);
}

TEST_F(PlayerHealth, ADisabledHealthHearsNoHits) {
    Player_Health& h = hubPair();
    h.setEnabled(false);
    // Switching on and off repeatedly would expose a subscription that is added twice or not
    // removed. A doubled one would take 20 points at the end and leave 80.
    h.setEnabled(true);
    h.setEnabled(false);
    hub().CallEventPlayerHealthDeduction(10);
    EXPECT_EQ(h.PlayerHealth, 100);
    h.setEnabled(true);
    hub().CallEventPlayerHealthDeduction(10);
    EXPECT_EQ(h.PlayerHealth, 90) << "one subscription after re-enabling";
}

TEST_F(PlayerHealth, PlacingPutsThePlayerOnTheTerrainInsideTheArea) {
    Player_Health& h = hubPair();
    auto& ground = t.object("Terrain").addComponent<eng::TerrainCollider>();
    ground.size = {100, 0, 100};
    // All four corners of the height grid are 3, so the expected y is 3 wherever the object lands.
    ground.setHeights(2, {3, 3, 3, 3});
    eng::SceneObject& placed = t.object("Rig");
    h.Player = &placed;
    // The area starts at `terpx` and is `terw` wide, with the far edge excluded. As x is also a
    // whole number, it can be 10 to 14. The z range is 20 up to, but not including, 23.
    h.terpx = 10;
    h.terw = 5;
    h.terpz = 20;
    h.terl = 3;
    // The position can differ from call to call, so twenty placements test the limits better than
    // one.
    for (int i = 0; i < 20; ++i) {
        h.pplace();
        eng::Vec3 p = placed.transform().position();
        EXPECT_GE(p.x, 10);
        EXPECT_LT(p.x, 15);
        EXPECT_GE(p.z, 20);
        EXPECT_LT(p.z, 23);
        EXPECT_FLOAT_EQ(p.y, 3);
        EXPECT_EQ(p.x, std::floor(p.x));
    }
}

TEST_F(PlayerHealth, ABlowFadesTheOverlayInForASecondAndOutForAnother) {
    Player_Health2& h = blowPair();
    h.Damage(10);
    EXPECT_EQ(h.PlayerHealth, 90);
    EXPECT_FLOAT_EQ(slider.value(), 90);
    // The extra 0.02 seconds let the last frame of the fade finish. The overlay peaks at an alpha
    // of 0.7 and not at full strength.
    t.run(1.02);
    EXPECT_NEAR(overlay.color.a, 0.7f, 0.02f);
    t.run(1.02);
    EXPECT_NEAR(overlay.color.a, 0, 1e-3f);
}

// A fire zone sends a tenth of a point each physics step, for two seconds.
TEST_F(PlayerHealth, AFiresSliversAddUpToWholePoints) {
    Player_Health2& h = blowPair();
    // Each message carries 0.1 and a hundred of them make 10 points. Cutting each one to a whole
    // number would lose them all, so the fractions must be kept between calls. The check allows
    // one point for float rounding.
    for (int step = 0; step < 100; ++step) player.sendMessageUpwards("Damage", 5 * 0.02f, eng::Receiver::Required);
    EXPECT_NEAR(h.PlayerHealth, 90, 1);
    EXPECT_FLOAT_EQ(slider.value(), static_cast<float>(h.PlayerHealth));
}

TEST_F(PlayerHealth, ASecondBlowWhileTheHurtSoundPlaysAddsNoSecondSound) {
    Player_Health2& h = blowPair();
    h.Damage(10);
    EXPECT_TRUE(h.myAudioSource->isPlaying());
    // The count is taken while the first sound plays. The second blow half a second later must add
    // no voice, though its damage still counts.
    std::size_t voices = eng::Audio::current().voiceCount();
    t.run(0.5);
    h.Damage(10);
    EXPECT_EQ(eng::Audio::current().voiceCount(), voices);
    EXPECT_EQ(h.PlayerHealth, 80);
}

TEST_F(PlayerHealth, OnlyABlowEndsTheGameNotTheHubsDeduction) {
    Player_Health2& h = blowPair(50);
    // A deduction through this hub can empty the health without ending the game, unlike in the
    // first pair.
    player.getComponent<Player_Master2>()->CallEventPlayerHealthDeduction(50, "left");
    EXPECT_EQ(h.PlayerHealth, 0);
    EXPECT_FLOAT_EQ(slider.value(), 0);
    t.run(3);
    EXPECT_EQ(gameOvers(), 0u);
    // Health is already 0, and a blow that takes it below is enough to start the two-second wait.
    h.Damage(5);
    t.run(2.1);
    EXPECT_EQ(gameOvers(), 1u);
}
