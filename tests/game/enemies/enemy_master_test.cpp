/*
 * Checks the enemy event hub through a small listener component that records what it hears. The
 * fixture gives each test its own world with one "Zombie" carrying the hub, and listeners added to
 * that object look the hub up as they are enabled. The tests raise events directly through the
 * CallEvent methods and read the effects straight afterwards, without running a frame, so they
 * depend on the raise being synchronous.
 */
#include <gtest/gtest.h>

#include "game/enemies/enemy_master.h"
#include "support/test_world.h"

using rotline::Enemy_Master;
using testing_support::TestWorld;

namespace {

// Follows the hub pattern the enemy components use: find the hub and subscribe when
// enabled, unsubscribe when disabled.
struct HubListener : eng::Component {
    eng::Ref<Enemy_Master> hub;
    int deaths = 0;
    std::vector<int> damage;
    // Holds what MyTarget was at the moment of the raise, so a test can tell whether the hub
    // clears it before or after its handlers run.
    eng::Ref<eng::Transform> targetSeenOnLoss;
    bool leaveOnDeath = false;

    void onEnable() override {
        hub = object().getComponent<Enemy_Master>();
        hub->EventEnemyDie.subscribe(this, &HubListener::die);
        hub->EventEnemyDeductHealth.subscribe(this, &HubListener::hurt);
        hub->EventEnemyLossTarget.subscribe(this, &HubListener::lost);
    }
    void onDisable() override {
        hub->EventEnemyDie.unsubscribe(this, &HubListener::die);
        hub->EventEnemyDeductHealth.unsubscribe(this, &HubListener::hurt);
        hub->EventEnemyLossTarget.unsubscribe(this, &HubListener::lost);
    }
    void die() {
        ++deaths;
        // Disabling runs onDisable, so this listener takes itself off EventEnemyDie while that
        // very event is being raised.
        if (leaveOnDeath) setEnabled(false);
    }
    void hurt(int amount) { damage.push_back(amount); }
    void lost() { targetSeenOnLoss = hub->MyTarget; }
};

struct EnemyHub : ::testing::Test {
    TestWorld t;
    eng::SceneObject& enemy = t.object("Zombie");
    Enemy_Master& hub = enemy.addComponent<Enemy_Master>();
};

}  // namespace

TEST_F(EnemyHub, RaisingWithoutSubscribersChangesNothing) {
    hub.CallEventEnemyDeductHealth(25);
    hub.CallEventEnemyDie();
    EXPECT_FALSE(hub.isOnRoute);
    EXPECT_FALSE(hub.MyTarget);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST_F(EnemyHub, TargetChangesComeAfterTheRaise) {
    auto& listener = enemy.addComponent<HubListener>();
    auto& player = t.object("Player");
    eng::Ref<eng::Transform> seenBySetHandler;
    hub.CallEventEnemySetNavTarget(&player.transform());
    EXPECT_EQ(hub.MyTarget.get(), &player.transform());

    hub.CallEventEnemyLossTarget();
    // The handler still saw the player although MyTarget is empty once the call returns: the hub
    // clears the field after the raise.
    EXPECT_EQ(listener.targetSeenOnLoss.get(), &player.transform());
    EXPECT_FALSE(hub.MyTarget);

    hub.CallEventEnemyLossTarget();  // already none: raised again, stays none
    EXPECT_FALSE(listener.targetSeenOnLoss);
    EXPECT_FALSE(hub.MyTarget);
}

TEST_F(EnemyHub, DisablingAndEnablingAgainLeavesOneSubscriptionPerHandler) {
    auto& listener = enemy.addComponent<HubListener>();
    // Goes through onDisable and onEnable twice, once by the component's own switch and once by
    // the object's. Without the unsubscribing, the one handler could be listed three times and a
    // hit of 10 recorded three times.
    listener.setEnabled(false);
    listener.setEnabled(true);
    enemy.setActive(false);
    enemy.setActive(true);
    EXPECT_EQ(hub.EventEnemyDie.size(), 1u);
    hub.CallEventEnemyDeductHealth(10);
    EXPECT_EQ(listener.damage, (std::vector<int>{10}));
}

TEST_F(EnemyHub, AHandlerLeavingDuringTheDeathRaiseDoesNotStopTheOthers) {
    auto& first = enemy.addComponent<HubListener>();
    auto& second = enemy.addComponent<HubListener>();
    first.leaveOnDeath = true;
    second.leaveOnDeath = true;
    hub.CallEventEnemyDie();
    EXPECT_EQ(first.deaths, 1);
    EXPECT_EQ(second.deaths, 1);
    EXPECT_TRUE(hub.EventEnemyDie.empty());
}

TEST_F(EnemyHub, AComponentWithoutAHubIsAnErrorLineAndTakesNoPart) {
    // Has no hub, so the subscribe in onEnable goes through an empty reference; the engine turns
    // that into a log line and the test carries on.
    auto& loner = t.object("Loner");
    loner.addComponent<HubListener>();
    EXPECT_TRUE(t.log().contains("Loner#HubListener.onEnable: use of an empty reference"));
}
