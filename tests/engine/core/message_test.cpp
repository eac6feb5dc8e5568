/*
 * Checks messages sent by operation name: who receives them, how arguments are converted and what
 * is logged when delivery fails. Three objects, Root, Mid and Leaf, are nested in that order, each
 * with a Listener that notes what it hears, so a test sends from one object and reads the notes of
 * all.
 */
#include <gtest/gtest.h>

#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

struct Listener : eng::Component {
    std::vector<std::string> heard;
    static void describe(eng::Describe<Listener>& d) {
        // Ties the names used in messages to the methods; the tests send by these names.
        d.op("Damage", &Listener::damage).op("Ping", &Listener::ping).op("Scale", &Listener::scale);
    }
    void damage(int amount) { heard.push_back(name() + " damage " + std::to_string(amount)); }
    void ping() { heard.push_back(name() + " ping"); }
    void scale(float f) { heard.push_back(name() + " scale " + std::to_string(f).substr(0, 4)); }
};

struct Messages : ::testing::Test {
    TestWorld t;
    eng::SceneObject& root = t.object("Root");
    // Each object takes the one above as its parent, so the order of these members matters.
    eng::SceneObject& mid = t.object("Mid", &root.transform());
    eng::SceneObject& leaf = t.object("Leaf", &mid.transform());
    Listener& atRoot = root.addComponent<Listener>();
    Listener& atMid = mid.addComponent<Listener>();
    Listener& atLeaf = leaf.addComponent<Listener>();
};

}  // namespace

TEST_F(Messages, ReachEveryComponentWithTheOperationAndConvertNumbers) {
    auto& second = mid.addComponent<Listener>();
    mid.sendMessage("Damage", 2.7f);
    mid.sendMessage("Scale", 3);
    // The float 2.7 is cut to 2 for the int parameter, not rounded, and the int 3 becomes a float,
    // whose text "3.000000" is shortened to four characters.
    EXPECT_EQ(atMid.heard, (std::vector<std::string>{"Mid damage 2", "Mid scale 3.00"}));
    EXPECT_EQ(second.heard, atMid.heard);
    EXPECT_TRUE(atRoot.heard.empty());
}

TEST_F(Messages, UpwardsReachesAncestorsAndBroadcastReachesActiveDescendants) {
    leaf.sendMessageUpwards("Ping");
    EXPECT_EQ(atRoot.heard.size(), 1u);
    EXPECT_EQ(atMid.heard.size(), 1u);
    // The sender counts as a receiver of its own upward message.
    EXPECT_EQ(atLeaf.heard.size(), 1u);

    leaf.setActive(false);
    root.broadcastMessage("Ping");
    EXPECT_EQ(atRoot.heard.size(), 2u);
    EXPECT_EQ(atMid.heard.size(), 2u);
    // Still 1 from the upward message: the broadcast passed over the inactive leaf.
    EXPECT_EQ(atLeaf.heard.size(), 1u);
}

TEST_F(Messages, AMissingRequiredReceiverIsAnErrorLineAndAnOptionalOneIsSilent) {
    leaf.sendMessage("Nobody", {}, eng::Receiver::Optional);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
    leaf.sendMessage("Nobody");
    EXPECT_TRUE(t.log().contains("Leaf: message 'Nobody' has no receiver"));
}

TEST_F(Messages, AnArgumentOfTheWrongKindIsAnErrorForThatReceiverOnly) {
    mid.sendMessage("Damage", std::string("lots"));
    // The operation exists but its argument does not convert, so the method is not called at all.
    EXPECT_TRUE(atMid.heard.empty());
    EXPECT_TRUE(t.log().contains("Mid#Listener.Damage: cannot pass \"lots\" here"));
}
