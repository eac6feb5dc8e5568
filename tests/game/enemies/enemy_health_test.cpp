/*
 * Follows an enemy from the first hit to its removal: damage scaling, health bar, reward, ragdoll,
 * animations and timed clean-up. A shot enters through Enemy_TakeDamage and goes over the hub to
 * Enemy_Health, and a death goes back out over the hub to the components that react to it. Health
 * also works on state outside the enemy: HUD objects found by path, the level's reward, the saved
 * cash and a static kill counter. The fixture therefore sets up HUD and level before a test builds
 * an enemy.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/anim/animator.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/settings_service.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rigidbody_2d.h"
#include "engine/ui/slider.h"
#include "game/enemies/destroy_me.h"
#include "game/enemies/enemy_animations.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_rag_doll_activitation.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/progress/level_manager.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

constexpr int kReward = 25;

// The level's HUD as the health component looks it up, a level paying kReward a kill,
// and enemies built with a hub, a damage receiver and health.
struct EnemyDamage : ::testing::Test {
    TestWorld t;
    Preferences& prefs = Preferences::Instance();
    eng::SceneObject& rig = t.object("TouchControlRig");
    eng::SceneObject& canvas = t.object("TouchCanvas", &rig.transform());
    eng::SceneObject& barTemplate = t.object("Slider", &canvas.transform());
    eng::SceneObject& bars = t.object("Powers", &canvas.transform());
    eng::SceneObject& cashLabel = t.object("Cash", &canvas.transform());
    eng::SceneObject& popup = t.object("Reward", &canvas.transform());
    eng::SceneObject& popupLabel = t.object("Label", &popup.transform());
    eng::ui::RichText& cash = cashLabel.addComponent<eng::ui::RichText>();

    EnemyDamage() {
        canvas.addComponent<eng::ui::Canvas>();
        barTemplate.addComponent<eng::ui::Slider>();
        barTemplate.addComponent<eng::ui::Rigidbody2D>();
        popupLabel.addComponent<eng::ui::Text>();
        popup.setActive(false);
        eng::SceneObject& level = t.object("Level1");
        level.setActive(false);
        auto& starter = t.object("LevelManager").addComponent<LevelManager>();
        starter.Levels = {&level};
        starter.ZombieKillReawrd = kReward;
        prefs.Cash(10);
        // Label and saved cash start out equal; the saved value matters when the label cannot be
        // read as a number.
        cash.text = "10";
    }

    Enemy_Health& enemy(int health = 100, int multiplier = 1) {
        eng::SceneObject& o = t.object("Zombie");
        // Switched on last, because the health component looks up the HUD and makes its bar when
        // it wakes, and its fields must be set by then.
        o.setActive(false);
        o.addComponent<Enemy_Master>();
        o.addComponent<Enemy_TakeDamage>().damagemultiplier = multiplier;
        o.addComponent<eng::CapsuleCollider>();
        auto& h = o.addComponent<Enemy_Health>();
        h.EnemyHealth = health;
        h.RewardText = popupLabel.getComponent<eng::ui::Text>();
        h.cashtext = &cash;
        h.sphere = &t.object("Marker", &o.transform());
        h.Blood = &t.object("Blood", &o.transform());
        h.Blood->setActive(false);
        o.setActive(true);
        return h;
    }

    static void shoot(Enemy_Health& h, int damage) { h.getComponent<Enemy_TakeDamage>()->ProcessDamage(damage); }
    static float barValue(Enemy_Health& h) { return h.power2->getComponent<eng::ui::Slider>()->value(); }
};

struct DamageCase {
    const char* what;
    int health, multiplier;
    std::vector<int> shots;
    int healthAfter;
    bool dead;
};

}  // namespace

TEST_F(EnemyDamage, ScalesEachShotAndDiesOnlyAtZeroOrBelow) {
    // Worked through: 30 doubled is 60, so 100 falls to 40 and then to -20; 70 tripled is 210,
    // which takes 70 to -140. Health is not clamped at either end, so healing passes 100 too.
    const DamageCase cases[] = {
        {"one doubled shot", 100, 2, {30}, 40, false},
        {"a second doubled shot kills", 100, 2, {30, 30}, -20, true},
        {"exactly to zero kills", 100, 1, {60, 40}, 0, true},
        {"negative damage heals", 100, 1, {-50}, 150, false},
        {"zero damage does nothing", 100, 1, {0}, 100, false},
        {"an explosion passes the remaining health", 70, 3, {70}, -140, true},
        {"shots after death change nothing", 10, 1, {10, 50, 50}, 0, true},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        Enemy_Health& h = enemy(c.health, c.multiplier);
        for (int damage : c.shots) {
            // The receiver is gone a frame after the death, so later shots in the list have
            // nothing to go through.
            if (h.getComponent<Enemy_TakeDamage>()) shoot(h, damage);
            t.frames(1);
        }
        EXPECT_EQ(h.EnemyHealth, c.healthAfter);
        EXPECT_EQ(h.dead, c.dead);
        EXPECT_EQ(h.getComponent<Enemy_TakeDamage>() == nullptr, c.dead) << "the receiver goes with the death";
    }
    // Four of the seven cases end dead. The counter is static, so it adds up across enemies.
    EXPECT_EQ(Enemy_Health::KillsCounter, 4);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST_F(EnemyDamage, AKillPaysTheRewardOnceToTheLabelAndTheSavedCash) {
    Enemy_Health& h = enemy(50);
    shoot(h, 50);
    shoot(h, 50);  // the same frame: the receiver is still there, the health is not
    EXPECT_EQ(cash.text, "35");
    EXPECT_EQ(prefs.Cash(), 35);
    EXPECT_EQ(Enemy_Health::KillsCounter, 1);
    EXPECT_TRUE(h.Blood->activeSelf());
    EXPECT_FALSE(h.getComponent<eng::CapsuleCollider>()->enabled());
    ASSERT_TRUE(h.reward);
    EXPECT_EQ(h.reward->find("Label")->getComponent<eng::ui::Text>()->text, "+25");
    EXPECT_TRUE(h.reward->activeSelf());
    // The bar and the marker are destroyed at death, but their references turn empty once a frame
    // has passed.
    t.frames(1);
    EXPECT_FALSE(h.power2) << "the bar goes at death";
    EXPECT_FALSE(h.sphere);
}

TEST_F(EnemyDamage, AKillAtTheTopOfTheCashRangeHoldsItThereWithOneLine) {
    // Seven below the top of the range, so adding 25 would overflow an int; label, saved cash and
    // stored setting all stop at the maximum.
    prefs.Cash(2'147'483'640);
    cash.text = "2147483640";
    Enemy_Health& h = enemy(10);
    shoot(h, 10);
    EXPECT_EQ(prefs.Cash(), INT_MAX);
    EXPECT_EQ(cash.text, "2147483647");
    EXPECT_EQ(eng::Settings::current().getInt("cash"), INT_MAX);
    EXPECT_TRUE(t.log().contains("progress: [cash] 2147483640 + 25 is held at 2147483647"));
}

TEST_F(EnemyDamage, ACashLabelThatIsNoNumberRestartsFromTheSavedCash) {
    // Text that does not parse is replaced by the saved 10 before the reward is added: 10 + 25 =
    // 35.
    cash.text = "lots";
    Enemy_Health& h = enemy(10);
    shoot(h, 10);
    EXPECT_EQ(cash.text, "35");
    EXPECT_EQ(prefs.Cash(), 35);
}

TEST_F(EnemyDamage, TheBodyGoesTenSecondsAfterDeathAndThePopUpAfterOnePointOne) {
    Enemy_Health& h = enemy(10);
    eng::Ref<eng::SceneObject> body(h.object());
    shoot(h, 10);
    eng::Ref<eng::SceneObject> shown = h.reward;
    // The checks close in on both limits: the pop-up is there at 1.0 s and gone at 1.2 s, the body
    // is there at 9.8 s and gone at 10.1 s.
    t.run(1.0);
    EXPECT_TRUE(shown);
    t.run(0.2);
    EXPECT_FALSE(shown);
    t.run(8.6);
    EXPECT_TRUE(body);
    t.run(0.3);
    EXPECT_FALSE(body);
}

TEST_F(EnemyDamage, TheBarShowsOnAHitAndHidesOneAndAHalfSecondsAfterTheFirstHit) {
    Enemy_Health& h = enemy(100);
    ASSERT_TRUE(h.power2);
    EXPECT_EQ(h.power2->transform().parent(), &bars.transform());
    EXPECT_FLOAT_EQ(h.power2->getComponent<eng::ui::Slider>()->maxValue, 100);
    // Hidden by hand, so that the check after the shot proves the hit shows it.
    h.power2->setActive(false);
    EXPECT_EQ(h.power2->getComponent<eng::ui::Rigidbody2D>()->constraints, 0);
    shoot(h, 10);
    EXPECT_TRUE(h.power2->activeSelf());
    EXPECT_FLOAT_EQ(barValue(h), 90);
    EXPECT_EQ(h.power2->getComponent<eng::ui::Rigidbody2D>()->constraints, eng::ui::FreezeAll2D);
    t.run(1.0);
    shoot(h, 10);
    EXPECT_FLOAT_EQ(barValue(h), 80);
    // Now 1.6 s after the first hit but 0.6 s after the second: the bar hides because a later hit
    // does not restart its time.
    t.run(0.6);
    EXPECT_FALSE(h.power2->activeSelf());
}

TEST_F(EnemyDamage, ZeroDamageShowsNoBarButStillPlaysTheHit) {
    Enemy_Health& h = enemy(100);
    auto& animator = h.object().addComponent<eng::Animator>();
    animator.controller.name = "enemy";
    h.object().addComponent<Enemy_Animations>();
    h.power2->setActive(false);
    t.frames(1);
    // Zero still travels the hub as a hit, so the animation answers it while the bar stays hidden.
    shoot(h, 0);
    EXPECT_FALSE(h.power2->activeSelf());
    t.frames(2);
    EXPECT_TRUE(animator.isInState("hit"));
}

TEST_F(EnemyDamage, TheBarFollowsItsMarkerOnTheScreen) {
    t.object("Camera").addComponent<eng::Camera>();
    Enemy_Health& h = enemy(100);
    // The camera looks along +z from the origin, so a marker straight ahead lands at the canvas
    // centre, and one to the left and above gives a negative x and a positive y.
    h.sphere->transform().setPosition({0, 0, 10});
    t.frames(1);
    eng::Vec3 ahead = h.power2->transform().localPosition();
    EXPECT_NEAR(ahead.x, 0, 0.01f);
    EXPECT_NEAR(ahead.y, 0, 0.01f);
    h.sphere->transform().setPosition({-2, 1, 10});
    t.frames(1);
    eng::Vec3 upLeft = h.power2->transform().localPosition();
    EXPECT_LT(upLeft.x, -10);
    EXPECT_GT(upLeft.y, 5);
}

TEST_F(EnemyDamage, HealthBarsOfEnemiesAwayAreHiddenAndTheirOwnOnReturn) {
    Enemy_Health& h = enemy(100);
    eng::Ref<eng::SceneObject> bar = h.power2;
    h.object().setActive(false);
    EXPECT_FALSE(bar->activeSelf());
    h.object().setActive(true);
    EXPECT_EQ(h.power2, bar) << "no second bar";
    // The bar hangs under the HUD and not under the enemy, so it has to be destroyed along with
    // it.
    eng::World::current().destroy(h.object());
    t.frames(1);
    EXPECT_FALSE(bar);
}

TEST_F(EnemyDamage, BonesFallAsARagdollOnDeath) {
    Enemy_Health& h = enemy(10);
    eng::SceneObject& bone = t.object("Spine", &h.transform());
    // The bone starts out held: kinematic, without gravity, its collider a disabled trigger. Death
    // reverses all four within the shot's own call, with no frame in between.
    auto& body = bone.addComponent<eng::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& collider = bone.addComponent<eng::BoxCollider>();
    collider.setTrigger(true);
    collider.setEnabled(false);
    bone.addComponent<Enemy_RagDollActivitation>();
    shoot(h, 10);
    EXPECT_FALSE(body.isKinematic);
    EXPECT_TRUE(body.useGravity);
    EXPECT_FALSE(collider.isTrigger);
    EXPECT_TRUE(collider.enabled());
}

TEST_F(EnemyDamage, TheAnimatorFollowsTheHubUnlessItIsOff) {
    Enemy_Health& h = enemy(10);
    auto& animator = h.object().addComponent<eng::Animator>();
    animator.controller.name = "enemy";
    h.object().addComponent<Enemy_Animations>();
    auto& hub = *h.getComponent<Enemy_Master>();
    hub.CallEventEnemyWalking();
    EXPECT_FALSE(animator.getBool("idle"));
    hub.CallEventEnemyReachedNavTarget();
    EXPECT_TRUE(animator.getBool("idle"));
    animator.setEnabled(false);
    hub.CallEventEnemyWalking();
    // With the animator off the walking event is ignored; otherwise idle would have turned false
    // here.
    EXPECT_TRUE(animator.getBool("idle"));
    animator.setEnabled(true);
    shoot(h, 10);
    t.frames(2);
    EXPECT_TRUE(animator.isInState("die"));
}

TEST(EnemyWithoutHud, StillDiesWithOneErrorLineForTheMissingBar) {
    TestWorld t;
    eng::SceneObject& o = t.object("Zombie");
    auto& hub = o.addComponent<Enemy_Master>();
    auto& h = o.addComponent<Enemy_Health>();
    // The damage goes straight onto the hub, as there is no receiver, and 100 is enough to kill at
    // the default health. The kill counts even without a HUD to show the reward.
    hub.CallEventEnemyDeductHealth(100);
    EXPECT_TRUE(h.dead);
    EXPECT_EQ(Enemy_Health::KillsCounter, 1);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 1u);
}

TEST(DestroyMe, LivesItsLifetimeInGameTime) {
    TestWorld t;
    eng::Ref<eng::SceneObject> popup(t.object("Popup"));
    popup->addComponent<destroyMe>().deathtimer = 0.5f;
    // A second at time scale 0 uses up nothing of the 0.5 s lifetime; it runs down once the scale
    // is back at 1, where 0.6 s is enough.
    eng::Time::setTimeScale(0);
    t.run(1);
    EXPECT_TRUE(popup);
    eng::Time::setTimeScale(1);
    t.run(0.6);
    EXPECT_FALSE(popup);
}
