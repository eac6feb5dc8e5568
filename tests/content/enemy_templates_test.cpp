#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_file.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_rag_doll_activitation.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/health/player_health2.h"
#include "game/health/player_master.h"
#include "game/progress/game_manager_references.h"
#include "support/test_world.h"

using eng::Vec3;
using namespace rotline;
using testing_support::TestWorld;

namespace {

// What a level gives an enemy: the published tags, the HUD its health bar is copied
// from, a floor baked into a navmesh with the enemy placed on it the way a level
// designer places it, and a player who cannot die.
nlohmann::json levelWith(const std::string& enemy, float distance) {
    return nlohmann::json::parse(R"({ "objects": [
      { "name": "References", "components": [
          { "type": "GameManager_References", "PlayerTag": "Player", "Detect": "Enemy", "EnemyTag": "Enemy" } ] },
      { "name": "TouchControlRig", "children": [ { "name": "TouchCanvas", "components": [ { "type": "Canvas" } ],
          "children": [ { "name": "Slider", "components": [ { "type": "Slider" } ] }, { "name": "Powers" },
                        { "name": "Health", "components": [ { "type": "Slider" } ] },
                        { "name": "Damage", "components": [ { "type": "Image" } ] } ] } ] },
      { "name": "Player", "tag": "Player", "layer": "Player", "position": [0, 1.05, 0], "components": [
          { "type": "CapsuleCollider", "radius": 0.4, "height": 2 },
          { "type": "AudioSource", "playOnAwake": false },
          { "type": "Player_Master" }, { "type": "Player_Master2" },
          { "type": "Player_Health2", "PlayerHealth": 100000, "myAudioSource": ".#AudioSource",
            "HealthSlider": "/TouchControlRig/TouchCanvas/Health#Slider",
            "DamageImage": "/TouchControlRig/TouchCanvas/Damage#Image" } ] },
      { "name": "Level", "components": [ { "type": "NavMeshSurface" } ], "children": [
          { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [60, 1, 60] } ] },
          { "template": "enemies/)" +
                                 enemy + R"(", "position": [0, 0, )" + std::to_string(distance) + R"(],
            "rotation": [0, 180, 0] } ] }
    ] })");
}

struct PlayerHurt : eng::Component {
    int taken = 0;
    void hurt(int amount) { taken += amount; }
};

struct EnemyCase {
    const char* file;
    const char* root;
    float distance;       // from the player, where the level places it
    bool shoots;          // hurts the player from range rather than up close
    int shotsToKillAt40;  // hit-scan shots of a mid-range gun
};

const EnemyCase kEnemies[] = {
    {"walker", "Walker", 8, false, 3}, {"runner", "Runner", 8, false, 2}, {"zombiefat", "zombiefat", 8, false, 10},
    {"boss", "Boss", 10, false, 38},   {"stress", "Stress", 8, false, 3}, {"soldier", "Soldier", 24, true, 3},
};

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Reads that level into the test's world; a line the reader reports is a failure.
bool addLevel(TestWorld& t, const std::string& enemy, float distance) {
    std::vector<std::string> errors;
    auto scene = eng::readScene(levelWith(enemy, distance), "level.json", errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    if (!scene) return false;
    t.world().addScene(std::move(scene));
    return true;
}

}  // namespace

TEST(EnemyTemplates, ChaseHurtDieFallApartAndGo) {
    for (const EnemyCase& c : kEnemies) {
        SCOPED_TRACE(c.file);
        TestWorld t;
        ASSERT_TRUE(addLevel(t, c.file, c.distance));

        eng::Ref<eng::SceneObject> enemy(t.world().find(std::string("/Level/") + c.root));
        ASSERT_TRUE(enemy) << "the root keeps its name inside a level";
        EXPECT_NEAR(flatDistance(enemy->transform().position(), {0, 0, c.distance}), 0, 1e-4f);
        EXPECT_NEAR(enemy->transform().eulerAngles().y, 180, 0.01f);
        eng::SceneObject& player = *t.world().find("/Player");
        auto& hurt = player.addComponent<PlayerHurt>();
        player.getComponent<Player_Master>()->EventPlayerHealthDeduction.subscribe(&hurt, &PlayerHurt::hurt);
        Player_Health2& health = *player.getComponent<Player_Health2>();
        t.frames(1);

        // The player's hit-scan, which looks past the player and the "Ignore Raycast" layer,
        // meets the enemy's own collider, tagged for it.
        eng::RaycastHit hit;
        const eng::LayerMask weapons{~(eng::LayerMask::of(8).value | eng::LayerMask::of(2).value)};
        ASSERT_TRUE(eng::Physics::raycast({0, 1.4f, 0}, {0, 0, 1}, hit, 50, weapons));
        EXPECT_EQ(&hit.transform->object(), enemy.get());
        EXPECT_TRUE(enemy->compareTag(GameManager_References::_Detect));
        EXPECT_TRUE(enemy->compareTag("Enemy")) << "explosions look for this tag";

        auto hurtSoFar = [&] { return c.shoots ? hurt.taken : 100000 - health.PlayerHealth; };
        for (int frame = 0; frame < 900 && hurtSoFar() == 0; ++frame) t.frames(1);
        EXPECT_GT(hurtSoFar(), 0) << "it found and hurt the player";
        if (c.shoots) EXPECT_GT(flatDistance(enemy->transform().position(), {}), 14) << "it keeps its range";
        else EXPECT_LT(flatDistance(enemy->transform().position(), {}), 3) << "it came for the player";

        auto& life = *enemy->getComponent<Enemy_Health>();
        int shots = 0;
        while (!life.dead && shots < 100) {
            enemy->getComponent<Enemy_TakeDamage>()->ProcessDamage(40);
            ++shots;
            t.frames(1);
        }
        EXPECT_EQ(shots, c.shotsToKillAt40);
        EXPECT_EQ(Enemy_Health::KillsCounter, 1);

        std::vector<Enemy_RagDollActivitation*> bones = enemy->getComponentsInChildren<Enemy_RagDollActivitation>();
        EXPECT_GE(bones.size(), 6u);
        eng::SceneObject& torso = *enemy->find("Body/Torso");
        const float standing = torso.transform().position().y;
        t.run(2);
        for (auto* bone : bones) EXPECT_FALSE(bone->getComponent<eng::Rigidbody>()->isKinematic) << bone->object().name;
        EXPECT_GT(standing, 1.2f);
        EXPECT_LT(torso.transform().position().y, 0.6f) << "the body fell and lies on the floor";
        EXPECT_GT(torso.transform().position().y, 0) << "not through it";

        t.run(8.2);
        EXPECT_FALSE(enemy) << "the body is cleared away";
        EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
    }
}

// A living walker is hit through its one body volume, wherever the shot meets it;
// its ragdoll's bones wait outside the physics world until the fall and take part in
// no query before it.
TEST(EnemyTemplates, ShotsAtAWalkersHeadArmAndLegLandOnItsBodyUntilItFalls) {
    TestWorld t;
    ASSERT_TRUE(addLevel(t, "walker", 8));
    eng::SceneObject& walker = *t.world().find("/Level/Walker");
    t.frames(2);
    eng::PhysicsWorld& physics = t.world().service<eng::PhysicsWorld>();
    EXPECT_EQ(physics.objectCount(), 4) << "the floor, the player, the walker's body and its impact field: no bone";
    const eng::LayerMask weapons{~(eng::LayerMask::of(8).value | eng::LayerMask::of(2).value)};

    struct Shot {
        const char* part;
        float below;     // the part's middle, below its joint
        Vec3 direction;  // the shot comes along this from 5 m off
        int damage;      // what 10 points of the gun take off the walker
    };
    const Shot shots[] = {{"Body/Head", 0, {0, 0, 1}, 10},
                          {"Body/ArmL", 0.3f, {1, 0, 0}, 10},
                          {"LegL", 0.5f, {0, 0, 1}, 10},
                          {"LegR", 0.5f, {-1, 0, 0}, 10}};
    Enemy_Health& life = *walker.getComponent<Enemy_Health>();
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.part);
        Vec3 aim = walker.find(s.part)->transform().position() - Vec3{0, s.below, 0};
        eng::RaycastHit hit;
        ASSERT_TRUE(eng::Physics::raycast(aim - s.direction * 5, s.direction, hit, 10, weapons));
        EXPECT_EQ(&hit.transform->object(), &walker) << "the body's own volume takes the shot";
        const int before = life.EnemyHealth;
        auto* receiver = hit.transform->object().getComponent<Enemy_TakeDamage>();
        ASSERT_NE(receiver, nullptr);
        receiver->ProcessDamage(10);
        EXPECT_EQ(before - life.EnemyHealth, s.damage);
    }

    walker.getComponent<Enemy_TakeDamage>()->ProcessDamage(1000);
    t.frames(2);
    EXPECT_EQ(physics.objectCount(), 2 + 6) << "the six bones come in with their shapes; the body and its field go";
    eng::SceneObject& torso = *walker.find("Body/Torso");
    const float chest = torso.transform().position().y;
    t.run(2);
    EXPECT_LT(torso.transform().position().y, chest - 0.5f) << "the ragdoll fell";
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::raycast(torso.transform().position() + Vec3{0, 3, 0}, {0, -1, 0}, hit, 10, weapons));
    EXPECT_EQ(&hit.transform->object(), &torso) << "the fallen bones are solid to shots";
    for (const auto& line : t.log().lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << eng::Log::format(line);
}

// A fat zombie pressed into the player's face stands with the player's eye inside its
// body: the player's shot still meets it, at once, however deep the eye sits.
TEST(EnemyTemplates, AShotFromAnEyeInsideAnEnemysBodyMeetsThatEnemy) {
    const eng::LayerMask weapons{4294954971u};  // the player's guns: past the player's own capsule
    struct Case {
        float gap;  // from the eye to the zombie's middle; its body is 0.42 round
        bool inside;
    };
    for (Case c : {Case{0.6f, false}, Case{0.3f, true}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.gap);
        TestWorld t;
        ASSERT_TRUE(addLevel(t, "zombiefat", 8));
        eng::SceneObject& fat = *t.world().find("/Level/zombiefat");
        t.frames(1);
        fat.transform().setPosition({0, 0, c.gap});
        t.frames(1);
        eng::RaycastHit hit;
        ASSERT_TRUE(eng::Physics::raycastFromWithin({0, 1.4f, 0}, {0, 0, 1}, hit, 50, weapons));
        EXPECT_EQ(&hit.transform->object(), &fat);
        if (c.inside) EXPECT_EQ(hit.distance, 0);
        else EXPECT_GT(hit.distance, 0);
        EXPECT_EQ(eng::Physics::raycast({0, 1.4f, 0}, {0, 0, 1}, hit, 50, weapons) && &hit.transform->object() == &fat,
                  !c.inside)
            << "a plain ray still sees no shape it starts inside";
    }
}
