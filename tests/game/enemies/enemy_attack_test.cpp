/*
 * Checks how enemies strike and are struck: the melee blow, the gun blow, the gunfire that goes
 * with an attack, the simpler shooter, and bodies thrown into an impact field. For the attack
 * components, spot() places the player and announces it on the enemy's hub, from which they take
 * their target, and a Tally records what comes out on the hubs. The blow itself, OnEnemyAttack(),
 * is separate from the attack event raised during frames, so the tests call it directly. Order
 * matters: arm() switches the enemy on, then spot() names the target.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/content/paths.h"
#include "engine/core/scene.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_collision_field.h"
#include "game/enemies/enemy_rotation.h"
#include "game/health/player_health2.h"
#include "game/health/player_master.h"
#include "support/test_world.h"

using eng::Vec3;
using namespace rotline;
using testing_support::TestWorld;

namespace {

// Counts what the enemy's hub and the player's shooting hub hear.
struct Tally : eng::Component {
    int attacks = 0;
    std::vector<int> enemyDamage;
    std::vector<int> playerDamage;
    void attack() { ++attacks; }
    void enemyHurt(int amount) { enemyDamage.push_back(amount); }
    void playerHurt(int amount) { playerDamage.push_back(amount); }
};

// An enemy at the origin facing +z, and a player carrying both health hubs, with the
// melee pair's slider, overlay and hurt sound.
struct EnemyAttackBase : ::testing::Test {
    TestWorld t;
    eng::SceneObject& player = t.object("Player");
    Player_Health2* health = nullptr;
    eng::SceneObject& enemy = t.object("Zombie");
    Enemy_Master* hub = nullptr;
    Tally* tally = nullptr;

    EnemyAttackBase() {
        player.setActive(false);
        player.addComponent<Player_Master>();
        player.addComponent<Player_Master2>();
        health = &player.addComponent<Player_Health2>();
        health->HealthSlider = &t.object("Health").addComponent<eng::ui::Slider>();
        health->HealthSlider->maxValue = 100;
        health->DamageImage = &t.object("Damage").addComponent<eng::ui::Image>();
        auto& source = player.addComponent<eng::AudioSource>();
        source.playOnAwake = false;
        health->myAudioSource = &source;
        player.setActive(true);

        enemy.setActive(false);
        hub = &enemy.addComponent<Enemy_Master>();
        tally = &enemy.addComponent<Tally>();
    }

    template <class Attack>
    Attack& arm() {
        // The attack is added before activation, so it is in place when the enemy wakes. Call
        // arm() once in a test: a second call would subscribe the tally again and could count an
        // attack twice.
        Attack& a = enemy.addComponent<Attack>();
        enemy.setActive(true);
        hub->EventEnemyAttack.subscribe(tally, &Tally::attack);
        player.getComponent<Player_Master>()->EventPlayerHealthDeduction.subscribe(tally, &Tally::playerHurt);
        return a;
    }
    void spot(Vec3 at) {
        player.transform().setPosition(at);
        // Takes the place of sight: there is no Enemy_Detection on this enemy, so the target is
        // announced by hand.
        hub->CallEventEnemySetNavTarget(&player.transform());
    }
};

using EnemyAttack = EnemyAttackBase;

struct RangeCase {
    const char* what;
    float distance;
    int attacks;
};

}  // namespace

TEST_F(EnemyAttack, AttacksOnlyATargetWithinTheAttackRange) {
    auto& attack = arm<Enemy_Attack>();
    for (RangeCase c : {RangeCase{"at the range", 3.5f, 1}, RangeCase{"just past it", 3.51f, 0}}) {
        SCOPED_TRACE(c.what);
        tally->attacks = 0;
        // Zero makes the range test due on the next frame, whatever the previous case left behind.
        attack.NextAttack = 0;
        hub->isOnRoute = true;
        spot({c.distance, 0, 0});
        t.frames(1);
        EXPECT_EQ(tally->attacks, c.attacks);
        // An attack ends the approach: isOnRoute, set by hand above, is cleared when the target is
        // in range and left alone otherwise.
        EXPECT_EQ(hub->isOnRoute, c.attacks == 0);
    }
}

TEST_F(EnemyAttack, TestsTheRangeOncePerAttackRateInRangeOrNot) {
    auto& attack = arm<Enemy_Attack>();
    for (RangeCase c : {RangeCase{"in range", 2, 3}, RangeCase{"out of range", 10, 0}}) {
        SCOPED_TRACE(c.what);
        tally->attacks = 0;
        spot({0, 0, c.distance});
        int tests = 0;
        for (int frame = 0; frame < 150; ++frame) {  // 3 s
            const float before = attack.NextAttack;
            t.frames(1);
            // NextAttack moves on whenever the range is tested, so counting its changes counts the
            // tests, including those that find nobody in range. One test a second makes 3 in 150
            // frames of 0.02 s.
            tests += attack.NextAttack != before;
        }
        EXPECT_EQ(tests, 3);
        EXPECT_EQ(tally->attacks, c.attacks);
    }
}

TEST_F(EnemyAttack, AttackingTurnsTheEnemyLevelTowardsTheTarget) {
    arm<Enemy_Attack>();
    spot({3, 1, 0});
    t.frames(1);
    Vec3 forward = enemy.transform().forward();
    EXPECT_NEAR(forward.x, 1, 1e-4f);
    // The target stands 1 m higher, but height is left out of the turn, so the enemy does not
    // tilt.
    EXPECT_NEAR(forward.y, 0, 1e-4f);
}

TEST_F(EnemyAttack, KeepsAttackingAPlayerInRangeItNoLongerSees) {
    arm<Enemy_Attack>();
    spot({0, 0, 2});
    hub->CallEventEnemyLossTarget();
    t.frames(1);
    // The hub forgets the target, while the attack keeps the one it was told of earlier.
    EXPECT_FALSE(hub->MyTarget);
    EXPECT_EQ(tally->attacks, 1);
}

// The player taken out of the world (a cut-scene) cannot be struck or shot, however near.
TEST_F(EnemyAttack, NeverStrikesAPlayerWhoHasLeftTheWorld) {
    auto& attack = arm<Enemy_Attack>();
    attack.AttackDamage = 10;
    health->PlayerHealth = 100;
    spot({0, 0, 2});
    player.setActive(false);
    t.run(3);
    // The blow is also called directly, as the frames may not reach it. The attack still holds its
    // target, which is why the blow lands below without a new spot().
    attack.OnEnemyAttack();
    EXPECT_EQ(health->PlayerHealth, 100);
    player.setActive(true);
    attack.OnEnemyAttack();
    EXPECT_EQ(health->PlayerHealth, 90) << "back in the world, in reach again";
}

struct BlowCase {
    const char* what;
    Vec3 at;
    bool lands;
};

TEST_F(EnemyAttack, AMeleeBlowLandsOnlyMoreThanHalfAMetreInFront) {
    auto& attack = arm<Enemy_Attack>();
    attack.AttackDamage = 10;
    for (BlowCase c : {BlowCase{"in front", {0, 0, 2}, true}, BlowCase{"just in front", {0.3f, 0, 0.6f}, true},
                       BlowCase{"half a metre ahead", {1, 0, 0.5f}, false}, BlowCase{"beside", {2, 0, 0}, false},
                       BlowCase{"behind", {0, 0, -2}, false}, BlowCase{"in front but out of range", {0, 0, 3.6f}, false}}) {
        SCOPED_TRACE(c.what);
        health->PlayerHealth = 100;
        spot(c.at);
        // No frame runs between placing the player and the blow, so the enemy still faces +z; an
        // attack frame would turn it towards a player in range. What counts is the distance along
        // forward: (1, 0, 0.5) is 1.1 m away but 0.5 m ahead and misses, while (0.3, 0, 0.6)
        // lands. Reach ends at 3.5 m, so 3.6 fails.
        attack.OnEnemyAttack();
        EXPECT_EQ(health->PlayerHealth, c.lands ? 90 : 100);
    }
    EXPECT_TRUE(tally->playerDamage.empty());  // melee never goes through the shooting hub
}

TEST_F(EnemyAttack, AGunBlowRaisesTheDeductionOnThePlayersShootingHub) {
    auto& attack = arm<Enemy_GunAttack>();
    attack.AttackDamage = 15;
    spot({0, 0, 2});
    attack.OnEnemyAttack();
    EXPECT_EQ(tally->playerDamage, (std::vector<int>{15}));
    // The gun blow ends at the event; the health component does not act on it here, so the 100
    // stays.
    EXPECT_EQ(health->PlayerHealth, 100);
}

TEST_F(EnemyAttack, ABlowAtATargetWithoutTheHubItNeedsDoesNothing) {
    eng::SceneObject& shootable = t.object("Shootable");
    shootable.addComponent<Player_Master>();
    eng::SceneObject& punchable = t.object("Punchable");
    punchable.addComponent<Player_Master2>();
    for (eng::SceneObject* o : {&shootable, &punchable}) o->transform().setPosition({0, 0, 2});
    auto& melee = arm<Enemy_Attack>();
    auto& gun = enemy.addComponent<Enemy_GunAttack>();

    // Each blow meets the hub that the other one needs: melee works on Player_Master2, the gun on
    // Player_Master.
    hub->CallEventEnemySetNavTarget(&shootable.transform());
    melee.OnEnemyAttack();
    hub->CallEventEnemySetNavTarget(&punchable.transform());
    gun.OnEnemyAttack();
    EXPECT_EQ(health->PlayerHealth, 100);
    EXPECT_TRUE(tally->playerDamage.empty());
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST_F(EnemyAttack, DeathSwitchesBothAttacksOff) {
    // Added directly so that arm() runs once and activates both. The empty event at the end shows
    // that both let go of the hub.
    auto& melee = enemy.addComponent<Enemy_Attack>();
    auto& gun = arm<Enemy_GunAttack>();
    hub->CallEventEnemyDie();
    EXPECT_FALSE(melee.enabled());
    EXPECT_FALSE(gun.enabled());
    EXPECT_EQ(hub->EventEnemySetNavTarget.size(), 0u);
}

namespace {

// The gun enemies with a bullet and an impact template of their own, and a wall
// behind the player for the impact ray to meet.
struct EnemyGunfire : EnemyAttackBase {
    testing_support::TempDir content;
    eng::SceneObject& muzzle = t.object("Muzzle", &enemy.transform());
    eng::ParticleSystem& flash = muzzle.addComponent<eng::ParticleSystem>();

    EnemyGunfire() {
        t.world().service<eng::ContentFolder>().dir = content.path();
        write("fx/bullet", R"({ "name": "Bullet", "components": [
            { "type": "SphereCollider", "radius": 0.05 }, { "type": "Rigidbody", "mass": 0.1, "useGravity": false } ] })");
        write("fx/impact", R"({ "name": "Impact" })");
        muzzle.transform().setLocalPosition({0, 1.5f, 0.5f});
        flash.playOnAwake = false;
        eng::SceneObject& wall = t.object("Wall");
        wall.transform().setPosition({0, 0, 8});
        // Ten metres wide, so a shot 25 degrees off still meets it: by z 8 it has drifted about
        // 3.7 m, within the 5 m half width.
        wall.addComponent<eng::BoxCollider>().setSize({10, 10, 0.2f});
    }

    void write(const std::string& name, const std::string& text) {
        // A name such as fx/bullet becomes templates/fx/bullet.json; the stream would not create
        // the missing folders.
        std::filesystem::path file = content.path() / "templates" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    template <class Gun>
    Gun& load(Gun& gun) {
        gun.bullet.name = "fx/bullet";
        gun.hit.name = "fx/impact";
        gun.Bullet_Emitter = &muzzle;
        gun.muzzleflash = &flash;
        return gun;
    }
    int count(const std::string& name) {
        int n = 0;
        // Clones appear among the scene roots and carry the template's name with (Clone) added, so
        // callers pass the full name.
        for (const auto& root : t.world().activeScene()->roots()) n += root->name == name;
        return n;
    }
};

}  // namespace

TEST_F(EnemyGunfire, AGunEnemyFiresOneShotPerAttackAndTurnsAboutAQuarterOfARightAngle) {
    load(arm<Enemy_GunAttack>());
    spot({0, 0, 3});
    t.frames(1);
    EXPECT_EQ(tally->attacks, 1);
    EXPECT_EQ(count("Bullet(Clone)"), 1);
    EXPECT_EQ(count("Impact(Clone)"), 1);
    EXPECT_TRUE(flash.isPlaying());
    EXPECT_NEAR(enemy.transform().eulerAngles().y, 25, 0.5f);
    EXPECT_TRUE(tally->playerDamage.empty());  // the shot is for show

    // One attack a second after the first gives 3 in all; the extra 0.1 s covers frame rounding.
    t.run(2.1);
    EXPECT_EQ(tally->attacks, 3);
    EXPECT_EQ(count("Bullet(Clone)"), 3);
    EXPECT_EQ(count("Impact(Clone)"), 3);
}

TEST_F(EnemyGunfire, TheSimplerShooterFiresEveryFrameThePlayerIsWithinTwentyMetres) {
    player.tag = "Player";
    enemy.tag = "Enemy";
    auto& shooter = load(enemy.addComponent<Enemy_Rotation>());
    hub->EventEnemyAttack.subscribe(tally, &Tally::attack);
    enemy.setActive(true);

    player.transform().setPosition({0, 0, 25});
    t.frames(5);
    EXPECT_EQ(count("Bullet(Clone)"), 0);

    player.transform().setPosition({0, 0, 6});
    t.frames(5);
    EXPECT_EQ(tally->attacks, 5);
    EXPECT_EQ(count("Bullet(Clone)"), 5);

    // Five frames last 0.1 s, well inside the second added here, so no shot falls due while the
    // attacks go on.
    shooter.NextFire = static_cast<float>(eng::Time::time()) + 1;
    t.frames(5);
    EXPECT_EQ(tally->attacks, 10);  // it still turns and attacks, but holds its fire
    EXPECT_EQ(count("Bullet(Clone)"), 5);
}

namespace {

// An enemy with an impact field on a child, and a ball thrown into it.
struct ImpactCase {
    const char* what;
    float mass, speed;
    std::vector<int> damage;
};

}  // namespace

TEST_F(EnemyAttack, OnlyAHeavyFastBodyFlyingIntoTheFieldHurtsTheEnemy) {
    // Damage is a tenth of mass times speed: 60 x 10 / 10 = 60 and 200 x 7.5 / 10 = 150. The speed
    // must exceed 5 m/s, as exactly 5 does nothing, and 40 kg is too light even at 10 m/s.
    for (ImpactCase c : {ImpactCase{"60 kg at 10 m/s", 60, 10, {60}}, ImpactCase{"60 kg at exactly 5 m/s", 60, 5, {}},
                         ImpactCase{"40 kg at 10 m/s", 40, 10, {}}, ImpactCase{"200 kg at 7.5 m/s", 200, 7.5f, {150}}}) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        eng::SceneObject& zombie = w.object("Zombie");
        zombie.setActive(false);
        auto& master = zombie.addComponent<Enemy_Master>();
        auto& seen = zombie.addComponent<Tally>();
        eng::SceneObject& field = w.object("Field", &zombie.transform());
        field.addComponent<eng::BoxCollider>().isTrigger = true;
        field.addComponent<Enemy_CollisionField>();
        zombie.setActive(true);
        master.EventEnemyDeductHealth.subscribe(&seen, &Tally::enemyHurt);

        eng::SceneObject& ball = w.object("Ball");
        ball.transform().setPosition({-3, 0, 0});
        ball.addComponent<eng::SphereCollider>().radius = 0.3f;
        auto& body = ball.addComponent<eng::Rigidbody>();
        body.mass = c.mass;
        body.useGravity = false;
        // The body gets a frame in the world before its speed. Even at 5 m/s it covers 5 m in the
        // second that follows, enough to reach the field from x -3.
        w.frames(1);
        body.setVelocity({c.speed, 0, 0});
        w.run(1);
        EXPECT_EQ(seen.enemyDamage, c.damage);
        // The field remembers the body even when it is too light or too slow to hurt.
        EXPECT_EQ(field.getComponent<Enemy_CollisionField>()->RigidBodyStrikingMe.get(), &body);
    }
}

TEST_F(EnemyAttack, DeathTakesTheImpactFieldAway) {
    eng::SceneObject& field = t.object("Field", &enemy.transform());
    field.addComponent<eng::BoxCollider>().isTrigger = true;
    field.addComponent<Enemy_CollisionField>();
    enemy.setActive(true);
    hub->CallEventEnemyDie();
    EXPECT_FALSE(field.activeSelf());
    // The field's own subscription goes with it, which leaves the death event empty.
    EXPECT_EQ(hub->EventEnemyDie.size(), 0u);
}
