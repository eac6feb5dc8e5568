/*
 * Plays a small level with the autoplay bot at the controls and checks the story it logs, up to
 * the request to quit. The fixture builds the scene in a fixed order: tag names, level, baked
 * yard, pistol, HUD, walkers and last the bot, which joins the input service as one more source.
 * The tests then just run game time and read back the log, the dead flags and the quit request.
 * The second test cuts the level short to show that a game over ends the run too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../arsenal/firearm_rig.h"
#include "../progress/level_scene.h"
#include "engine/app/quit.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/arsenal/generic_shooter.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_detection.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_nav_persue.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/progress/game_manager_references.h"
#include "game/progress/level_complete.h"

using eng::Vec3;
using namespace rotline;

namespace {

constexpr int kReward = 25;
constexpr int kEnemyLayer = 10;

// A level 1 that completes on the third kill: a 40 m yard baked into a navmesh with a
// wall across one corner, the player's rig with a pistol, the enemies' HUD, and three
// walkers that chase what they see: one ahead, one behind, one round the wall.
struct AutoplayYard : ::testing::Test {
    testing_support::TestWorld t;
    testing_support::LevelScene level{t};
    arsenal_test::FirearmRig arms{t};
    testing_support::PlayerRig& rig = arms.rig;
    std::vector<Enemy_Health*> walkers;

    AutoplayYard() {
        eng::SceneObject& references = t.object("References");
        // Kept off until its names are filled in, so that activation meets finished values. The
        // yard and the walkers are built the same way.
        references.setActive(false);
        auto& names = references.addComponent<GameManager_References>();
        names.PlayerTag = "Player";
        names.Detect = "Enemy";
        references.setActive(true);

        level.build(1);
        level.prefs.Cash(10);
        level.starter->ZombieKillReawrd = kReward;
        level.starter->Levels.at(0)->addComponent<LevelComplete>().kills = 2;

        eng::SceneObject& yard = t.object("Yard");
        // Both boxes must hang under the yard before it is switched on, or the bake would miss
        // them. The floor is 1 m thick with its centre 0.5 m down, so its top is at y 0. The wall
        // spans x 3 to 15 at z 6; the straight line from the origin to the walker at x 10, z 12
        // crosses it at x 5.
        yard.setActive(false);
        box("Floor", yard, {0, -0.5f, 0}, {40, 1, 40});
        box("Wall", yard, {9, 1.5f, 6}, {12, 3, 1});
        yard.addComponent<eng::NavMeshSurface>();
        yard.setActive(true);

        arms.arm<genericShooter>([](genericShooter& pistol) {
            pistol.damage = 34;
            pistol.currentammo = 12;
        });
        // Must come before the walkers: walker() dereferences what it finds at these paths, and
        // the health component looks up its bar there.
        makeHud();
        for (Vec3 at : {Vec3{0, 0, 14}, Vec3{-10, 0, -6}, Vec3{10, 0, 12}}) walkers.push_back(&walker(at));
        t.world().service<eng::Input>().addSource(std::make_unique<AutoplayBot>());
    }

    void box(const std::string& name, eng::SceneObject& parent, Vec3 at, Vec3 size) {
        eng::SceneObject& o = t.object(name, &parent.transform());
        o.transform().setLocalPosition(at);
        o.addComponent<eng::BoxCollider>().setSize(size);
    }

    // What the health component looks up by path: the bar template, its parent, the reward pop-up.
    void makeHud() {
        eng::SceneObject& hud = t.object("TouchControlRig");
        eng::SceneObject& canvas = t.object("TouchCanvas", &hud.transform());
        canvas.addComponent<eng::ui::Canvas>();
        t.object("Slider", &canvas.transform()).addComponent<eng::ui::Slider>();
        t.object("Powers", &canvas.transform());
        eng::SceneObject& popup = t.object("Reward", &canvas.transform());
        t.object("Label", &popup.transform()).addComponent<eng::ui::Text>();
        popup.setActive(false);
    }

    Enemy_Health& walker(Vec3 at) {
        eng::SceneObject& o = t.object("Walker");
        o.setActive(false);
        o.tag = "Enemy";
        o.layer = kEnemyLayer;
        o.transform().setPosition(at);
        o.addComponent<Enemy_Master>();
        // Stops 2 m short of its target, inside the 3.5 m at which Enemy_Attack can strike, so an
        // arrived walker can attack.
        o.addComponent<eng::NavMeshAgent>().stoppingDistance = 2;
        auto& body = o.addComponent<eng::CapsuleCollider>();
        body.center = {0, 1, 0};
        o.addComponent<Enemy_TakeDamage>();
        auto& health = o.addComponent<Enemy_Health>();
        eng::SceneObject& canvas = *t.world().find("/TouchControlRig/TouchCanvas");
        health.RewardText = canvas.find("Reward/Label")->getComponent<eng::ui::Text>();
        health.cashtext = level.controller->textcash;
        health.sphere = &t.object("Marker", &o.transform());
        health.Blood = &t.object("Blood", &o.transform());
        health.Blood->setActive(false);
        auto& sight = o.addComponent<Enemy_Detection>();
        eng::SceneObject& head = t.object("Head", &o.transform());
        head.transform().setLocalPosition({0, 1.7f, 0});
        sight.Head = &head.transform();
        sight.PlayerLayer = eng::LayerMask::of(testing_support::PlayerRig::kPlayerLayer);
        // Layer 0 holds the walls. With the player's layer alone, sight would pass through them
        // and find a hidden player.
        sight.SightLayer = {eng::LayerMask::of(0).value | eng::LayerMask::of(testing_support::PlayerRig::kPlayerLayer).value};
        o.addComponent<Enemy_NavPersue>();
        o.addComponent<Enemy_Attack>();
        o.setActive(true);
        return health;
    }

    int dead() const {
        return static_cast<int>(std::count_if(walkers.begin(), walkers.end(), [](Enemy_Health* h) { return h->dead; }));
    }
};

}  // namespace

TEST_F(AutoplayYard, TheBotKillsEveryWalkerThroughTheControlsAloneAndTellsTheStory) {
    double played = 0;
    // Half-second steps end the loop within 0.5 s of the third kill, which keeps the timed checks
    // below close to it; 60 s bounds the wait.
    while (dead() < 3 && played < 60) {
        t.run(0.5);
        played += 0.5;
    }
    EXPECT_EQ(dead(), 3) << "after " << played << " s";
    EXPECT_TRUE(t.log().contains("autoplay: level 1 started"));
    // The level starts with 10 cash and pays 25 a kill, so the totals run 35, 60, 85.
    EXPECT_TRUE(t.log().contains("autoplay: kill 1: +25 cash (cash 35)"));
    EXPECT_TRUE(t.log().contains("autoplay: kill 3: +25 cash (cash 85)"));
    EXPECT_FALSE(t.world().service<eng::QuitRequest>().requested());

    // The level completes on the third kill and shows its panel five seconds later; the
    // run ends once the panel has been up for a moment.
    t.run(5.5);
    // The loop ended up to 0.5 s after the kill, so the panel has been up for 0.5 to 1 s: long
    // enough to be logged, too short to end the run. The next 4.1 s outlast the bot's wait.
    EXPECT_TRUE(t.log().contains("autoplay: level complete after "));
    EXPECT_FALSE(t.world().service<eng::QuitRequest>().requested());
    t.run(4.1);
    EXPECT_TRUE(t.world().service<eng::QuitRequest>().requested());

    // Nobody else touched the controls: the test's own input source holds nothing.
    eng::InputState untouched;
    t.input().sample(untouched, 0);
    EXPECT_TRUE(untouched.buttons.empty() && untouched.axes.empty() && untouched.keys.empty());
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST_F(AutoplayYard, AGameOverEndsTheStoryAndThenTheRun) {
    t.run(1);
    level.controller->GameOver();  // as the player's death would
    // Two frames give the bot time to notice. At 0.02 s each they bring the clock to 1.04 s, which
    // still prints as 1.0.
    t.frames(2);
    EXPECT_TRUE(t.log().contains("autoplay: game over after 1.0 s of game time"));
    EXPECT_FALSE(t.log().contains("autoplay: level complete"));
    t.run(4.1);
    EXPECT_TRUE(t.world().service<eng::QuitRequest>().requested());
}
