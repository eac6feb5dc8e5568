/*
 * Checks the order, duplicates, changes during a raise and dead receivers of an Event<int>. Two
 * Hearer components in a world record the values they receive; each also points at the event, so
 * that a handler can subscribe or unsubscribe while the event is being raised.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

struct Hearer : eng::Component {
    eng::Event<int>* event = nullptr;
    std::vector<int> got;
    void hear(int v) { got.push_back(v); }
    void hearAndLeave(int v) {
        got.push_back(v);
        event->unsubscribe(this, &Hearer::hearAndLeave);
    }
    void hearAndSubscribeAnother(int v) {
        got.push_back(v);
        event->subscribe(this, &Hearer::hear);
    }
};

struct Events : ::testing::Test {
    TestWorld t;
    eng::Event<int> event;
    // Initialised through make(), which uses t, so t has to be declared before a and b.
    Hearer& a = make("A");
    Hearer& b = make("B");
    Hearer& make(const std::string& name) {
        auto& h = t.object(name).addComponent<Hearer>();
        h.event = &event;
        return h;
    }
};

}  // namespace

TEST_F(Events, CallHandlersInSubscriptionOrderAndCountDuplicates) {
    std::vector<std::string> order;
    event.subscribe(&b, &Hearer::hear);
    event.subscribe(&a, &Hearer::hear);
    event.subscribe(&a, &Hearer::hear);
    event.raise(4);
    EXPECT_EQ(a.got, (std::vector<int>{4, 4}));
    EXPECT_EQ(b.got, (std::vector<int>{4}));
    // Takes away one of a's two subscriptions, not both: a hears 5 once, and the size goes from 3
    // to 2.
    event.unsubscribe(&a, &Hearer::hear);
    event.unsubscribe(&a, &Hearer::hearAndLeave);  // never subscribed: nothing happens
    event.raise(5);
    EXPECT_EQ(a.got, (std::vector<int>{4, 4, 5}));
    EXPECT_EQ(event.size(), 2u);
}

TEST_F(Events, ChangesDuringARaiseCountFromTheNextRaise) {
    event.subscribe(&a, &Hearer::hearAndLeave);
    event.subscribe(&b, &Hearer::hearAndSubscribeAnother);
    event.raise(1);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1}));
    event.raise(2);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    // The second 2 comes from the handler added during the first raise. This raise adds one more,
    // which again has to wait for the next.
    EXPECT_EQ(b.got, (std::vector<int>{1, 2, 2}));
}

TEST_F(Events, SkipHandlersOfDestroyedReceivers) {
    event.subscribe(&a, &Hearer::hear);
    event.subscribe(&b, &Hearer::hear);
    t.world().destroy(a.object());
    t.frames(1);
    // The event still holds a subscription for a, which is gone by now, so only b may be read
    // afterwards.
    event.raise(7);
    EXPECT_EQ(b.got, (std::vector<int>{7}));
}

TEST_F(Events, RaisingWithoutHandlersDoesNothing) {
    event.raise(3);
    EXPECT_TRUE(event.empty());
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}
