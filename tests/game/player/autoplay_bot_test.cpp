#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/platform/paths.h"
#include "engine/platform/quit.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/arsenal/raycastfire.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_detection.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_nav_persue.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/player/autoplay_bot.h"
#include "game/progress/game_manager_references.h"
#include "game/progress/level_complete.h"
#include "../progress/level_scene.h"
#include "player_rig.h"

using eng::Vec3;
using namespace rotline;

namespace {

constexpr int kReward = 25;
constexpr int kEnemyLayer = 10;

// A stand-in firearm until the real ones land: while "Fire1" is held it fires the
// hit-scan strike from the eye a few times a second, counts a clip down in the
// selector and reloads on "Reload" or when the clip is empty.
struct StandInGun : eng::Component {
    eng::Ref<raycastfire> firer;
    eng::Ref<weaponselector> selector;
    int clipSize = 12;
    int clip = 12;
    double nextShot = 0;
    double reloaded = -1;

    void onFrame() override {
        const eng::Input& input = eng::Input::current();
        const double now = eng::Time::time();
        if (reloaded >= 0 && now >= reloaded) {
            clip = clipSize;
            reloaded = -1;
        }
        if (reloaded < 0 && (clip == 0 || (input.button("Reload") && clip < clipSize))) reloaded = now + 1;
        if (reloaded < 0 && input.button("Fire1") && now >= nextShot) {
            firer->fire();
            --clip;
            nextShot = now + 0.15;
        }
        selector->currentammo = clip;
    }
};

// The shipped content, every folder of it linked in, with the stand-in gun's tracer and
// blood beside the shipped templates: the libraries cache what they read for the whole
// run, so they must find the very same files here.
struct ContentWithTemplates {
    std::filesystem::path shipped = eng::contentDir();
    std::filesystem::path linked = std::filesystem::absolute(shipped);
    testing_support::TempDir dir;

    ContentWithTemplates() {
        namespace fs = std::filesystem;
        fs::create_directories(dir.path() / "templates" / "standin");
        for (const auto& entry : fs::directory_iterator(linked))
            if (entry.path().filename() != "templates") fs::create_directory_symlink(entry.path(), dir.path() / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(linked / "templates"))
            fs::create_directory_symlink(entry.path(), dir.path() / "templates" / entry.path().filename());
        std::ofstream(dir.path() / "templates" / "standin" / "tracer.json") << R"({"components": [{"type": "LineRenderer"}]})";
        std::ofstream(dir.path() / "templates" / "standin" / "blood.json") << "{}";
        eng::setContentDir(dir.path());
    }
    ~ContentWithTemplates() { eng::setContentDir(shipped); }
};

// A level 1 that completes on the third kill: a 40 m yard baked into a navmesh with a
// wall across one corner, the player's rig with the stand-in gun, the enemies' HUD, and
// three walkers that chase what they see: one ahead, one behind, one round the wall.
struct AutoplayYard : ::testing::Test {
    ContentWithTemplates content;
    testing_support::TestWorld t;
    testing_support::LevelScene level{t};
    testing_support::PlayerRig rig{t};
    StandInGun* gun = nullptr;
    std::vector<Enemy_Health*> walkers;

    AutoplayYard() {
        eng::SceneObject& references = t.object("References");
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
        yard.setActive(false);
        box("Floor", yard, {0, -0.5f, 0}, {40, 1, 40});
        box("Wall", yard, {9, 1.5f, 6}, {12, 3, 1});
        yard.addComponent<eng::NavMeshSurface>();
        yard.setActive(true);

        rig.build();
        armThePlayer();
        makeHud();
        for (Vec3 at : {Vec3{0, 0, 14}, Vec3{-10, 0, -6}, Vec3{10, 0, 12}}) walkers.push_back(&walker(at));
        t.world().service<eng::Input>().addSource(std::make_unique<AutoplayBot>());
    }

    void box(const std::string& name, eng::SceneObject& parent, Vec3 at, Vec3 size) {
        eng::SceneObject& o = t.object(name, &parent.transform());
        o.transform().setLocalPosition(at);
        o.addComponent<eng::BoxCollider>().setSize(size);
    }

    void armThePlayer() {
        eng::SceneObject& eye = *t.world().find("/playerController/Recoil/MainCamera");
        auto& firer = t.object("FirePoint", &eye.transform()).addComponent<raycastfire>();
        firer.PlayerController = &rig.player;
        firer.mask = eng::LayerMask{~(1u << testing_support::PlayerRig::kPlayerLayer)};
        firer.inaccuracy = 0.02f;
        firer.currentmuzzle = &firer.transform();
        firer.lineprefab = eng::TemplateRef{"standin/tracer"};
        firer.BloodHit = eng::TemplateRef{"standin/blood"};
        rig.pc->CurrentGun_Damage = 34;
        gun = &rig.slots.at(0)->object().addComponent<StandInGun>();
        gun->firer = &firer;
        gun->selector = rig.selector;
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
    while (dead() < 3 && played < 60) {
        t.run(0.5);
        played += 0.5;
    }
    EXPECT_EQ(dead(), 3) << "after " << played << " s";
    EXPECT_TRUE(t.log().contains("autoplay: level 1 started"));
    EXPECT_TRUE(t.log().contains("autoplay: kill 1: +25 cash (cash 35)"));
    EXPECT_TRUE(t.log().contains("autoplay: kill 3: +25 cash (cash 85)"));
    EXPECT_FALSE(t.world().service<eng::QuitRequest>().requested());

    // The level completes on the third kill and shows its panel five seconds later; the
    // run ends once the panel has been up for a moment.
    t.run(5.5);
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
    t.frames(2);
    EXPECT_TRUE(t.log().contains("autoplay: game over after 1.0 s of game time"));
    EXPECT_FALSE(t.log().contains("autoplay: level complete"));
    t.run(4.1);
    EXPECT_TRUE(t.world().service<eng::QuitRequest>().requested());
}
