/*
 * Checks what Enemy_Detection tells the enemy's hub after a search: a seen player, a loss, or
 * nothing. A search gathers the bodies on the player layers within a radius, picks out the player
 * by tag and tests the line of sight from the head; the hub then sets or clears MyTarget. A
 * Listener on the same hub writes the calls down in order. start() switches the enemy on and has
 * to come before search(), which forces a search on the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "game/enemies/enemy_detection.h"
#include "game/enemies/enemy_master.h"
#include "game/progress/game_manager_references.h"
#include "support/test_world.h"

using eng::Vec3;
using namespace rotline;
using testing_support::TestWorld;

namespace {

constexpr int kPlayerLayer = 8;

// Open ground with the scene's tag names published, and an enemy at the origin with
// sight that searches every 0.1 s; what the hub hears is written down in order.
struct EnemySight : ::testing::Test {
    TestWorld t;
    eng::SceneObject& enemy = t.object("Zombie");
    Enemy_Master* hub = nullptr;
    Enemy_Detection* sight = nullptr;
    std::vector<std::string> heard;

    struct Listener : eng::Component {
        std::vector<std::string>* heard;
        void seen(eng::Ref<eng::Transform> target) { heard->push_back("seen " + target->object().name); }
        void lost() { heard->push_back("lost"); }
    };

    EnemySight() {
        eng::SceneObject& references = t.object("References");
        references.setActive(false);
        references.addComponent<GameManager_References>().PlayerTag = "Player";
        // Published before the enemy wakes, as sight goes by this tag name.
        references.setActive(true);
        enemy.setActive(false);
        hub = &enemy.addComponent<Enemy_Master>();
        sight = &enemy.addComponent<Enemy_Detection>();
        sight->PlayerLayer = eng::LayerMask::of(kPlayerLayer);
        sight->SightLayer = {eng::LayerMask::of(0).value | eng::LayerMask::of(kPlayerLayer).value};
        auto& listener = enemy.addComponent<Listener>();
        listener.heard = &heard;
        hub->EventEnemySetNavTarget.subscribe(&listener, &Listener::seen);
        hub->EventEnemyLossTarget.subscribe(&listener, &Listener::lost);
    }

    eng::SceneObject& body(const std::string& name, Vec3 at, const char* tag = "Player") {
        eng::SceneObject& o = t.object(name);
        o.tag = tag;
        o.layer = kPlayerLayer;
        o.transform().setPosition(at);
        o.addComponent<eng::CapsuleCollider>();
        return o;
    }
    void wall(Vec3 at, Vec3 size) {
        eng::SceneObject& o = t.object("Wall");
        o.transform().setPosition(at);
        o.addComponent<eng::BoxCollider>().setSize(size);
    }
    void start() {
        enemy.setActive(true);
        // Set after activation, so that this rate stands whatever the component settled on while
        // waking.
        sight->CheckRate = 0.1f;
    }
    // One search, on the next frame that is due.
    void search() {
        // Zero makes a search due now, and clearing the list leaves just the calls of this one.
        sight->NextCheck = 0;
        heard.clear();
        t.frames(1);
    }
};

}  // namespace

TEST_F(EnemySight, APlayerInTheOpenIsAnnouncedAtEverySearch) {
    eng::SceneObject& player = body("Player", {0, 0, 10});
    start();
    t.run(1.05);
    EXPECT_EQ(hub->MyTarget.get(), &player.transform());
    // About 10 searches fit into 1.05 s. Asking for 9 leaves room for frame rounding and keeps the
    // loop below from passing on an empty list.
    EXPECT_GE(heard.size(), 9u);
    for (const std::string& h : heard) EXPECT_EQ(h, "seen Player");
}

TEST_F(EnemySight, APlayerBehindAWallIsLostAtEverySearch) {
    body("Player", {0, 0, 10});
    wall({0, 1, 5}, {4, 4, 0.2f});
    start();
    // A target set by hand, to show that the loss clears it.
    hub->MyTarget = &enemy.transform();
    t.run(0.55);
    EXPECT_FALSE(hub->MyTarget);
    EXPECT_GE(heard.size(), 4u);
    for (const std::string& h : heard) EXPECT_EQ(h, "lost");
}

TEST_F(EnemySight, NothingOnThePlayerLayersWithinTheRadiusIsALoss) {
    body("Player", {0, 0, 100});
    start();
    search();
    EXPECT_EQ(heard, (std::vector<std::string>{"lost"}));
}

TEST_F(EnemySight, ABodyOnThePlayerLayersWithoutThePlayerTagTellsTheHubNothing) {
    body("Crate", {0, 0, 10}, "Untagged");
    start();
    hub->MyTarget = &enemy.transform();
    search();
    EXPECT_TRUE(heard.empty());
    // Neither seen nor lost: the earlier target stays, whereas a search that finds no body at all
    // reports a loss.
    EXPECT_EQ(hub->MyTarget.get(), &enemy.transform());
}

TEST_F(EnemySight, AHiddenPlayerBeforeAVisibleOneIsLostAndThenSeenInTheSameSearch) {
    body("Visible", {10, 0, 0});
    body("Hidden", {-10, 0, 0});
    wall({-5, 1, 0}, {0.2f, 4, 4});
    start();
    search();
    // The colliders are gone through in the order the physics hands them out.
    std::vector<eng::Collider*> order = eng::Physics::overlapSphere({}, 80, eng::LayerMask::of(kPlayerLayer));
    ASSERT_EQ(order.size(), 2u);
    const bool hiddenFirst = order[0]->object().name == "Hidden";
    // Announcing a visible player ends the search, so a hidden one that comes later is not
    // reported. A hidden one that comes first gives a loss and the search goes on. MyTarget ends
    // as Visible in both orders.
    const std::vector<std::string> expected =
        hiddenFirst ? std::vector<std::string>{"lost", "seen Visible"} : std::vector<std::string>{"seen Visible"};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(hub->MyTarget.get(), &t.world().find("/Visible")->transform());
}

TEST_F(EnemySight, TheLineOfSightStartsAtTheHead) {
    body("Player", {0, 2, 10});
    // The wall is 1.5 m high at z 5. From the origin to a player at height 2 the line passes there
    // at height 1 and is blocked; from a head at height 3 it passes at 2.5 and is clear.
    wall({0, 0.75f, 5}, {4, 1.5f, 0.2f});
    start();
    search();
    EXPECT_EQ(heard, (std::vector<std::string>{"lost"}));  // from the feet the low wall is in the way

    eng::SceneObject& head = t.object("Head", &enemy.transform());
    head.transform().setLocalPosition({0, 3, 0});
    sight->Head = &head.transform();
    search();
    EXPECT_EQ(heard, (std::vector<std::string>{"seen Player"}));
}

TEST_F(EnemySight, DeathSwitchesSightOffAndItsSubscriptionGoes) {
    body("Player", {0, 0, 10});
    start();
    const std::size_t before = hub->EventEnemyDie.size();
    hub->CallEventEnemyDie();
    EXPECT_FALSE(sight->enabled());
    // Compared with the count before, since others may listen to the death event too.
    EXPECT_EQ(hub->EventEnemyDie.size(), before - 1);
    search();
    EXPECT_TRUE(heard.empty());
}
