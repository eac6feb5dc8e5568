/*
 * Checks a component's coroutine sequences and delayed calls in a simulated world. Runner appends
 * a line to its events as its steps run; the tests start a sequence or queue a call by name,
 * advance the world by seconds or frames, then compare that list. Timed lines carry the scaled
 * clock in hundredths of a second, so a test pins down the moment as well as the order.
 */
#include <gtest/gtest.h>

#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// Records what its sequences and delayed calls did, with the clock reading.
struct Runner : eng::Component {
    std::vector<std::string> events;
    // Delayed calls look up their target by these names, so a name not registered here, such as
    // "nope" below, is refused.
    static void describe(eng::Describe<Runner>& d) { d.op("tick", &Runner::tick).op("stopMe", &Runner::stopMe); }
    // Adding 0.5 before the cast rounds to the nearest hundredth: a clock of 0.0999 becomes 10.49
    // and prints 10, not 9.
    void tick() { events.push_back("tick@" + std::to_string(static_cast<int>(eng::Time::time() * 100 + 0.5))); }
    void stopMe() { stopAllSequences(); }

    eng::Sequence waits(double seconds) {
        events.push_back("begin");
        co_await eng::wait(seconds);
        events.push_back("after@" + std::to_string(static_cast<int>(eng::Time::time() * 100 + 0.5)));
    }
    eng::Sequence realWait(double seconds) {
        co_await eng::waitReal(seconds);
        events.push_back("real");
    }
    eng::Sequence frames() {
        for (int i = 0; i < 3; ++i) {
            co_await eng::nextFrame();
            events.push_back("f" + std::to_string(eng::Time::frameCount()));
        }
    }
    // The sequence keeps a reference, so the caller's flag must outlive the wait.
    eng::Sequence untilFlag(const bool& flag) {
        co_await eng::until([&flag] { return flag; });
        events.push_back("flag");
    }
    // Waiting a frame first makes the exception come out of a resumed step instead of the first
    // run inside startSequence.
    eng::Sequence throws() {
        co_await eng::nextFrame();
        throw std::runtime_error("sequence failed");
    }
};

struct Sequences : ::testing::Test {
    TestWorld t;
    eng::SceneObject& o = t.object("Runner");
    Runner& r = o.addComponent<Runner>();
};

}  // namespace

TEST_F(Sequences, RunToTheFirstWaitAtOnceAndResumeWhenItEnds) {
    r.startSequence(r.waits(0.2));
    EXPECT_EQ(r.events, (std::vector<std::string>{"begin"}));
    // Nine frames of 0.02 s fall one short of the wait; the tenth ends it at 0.20.
    t.run(0.18);
    EXPECT_EQ(r.events.size(), 1u);
    t.run(0.02);
    EXPECT_EQ(r.events.back(), "after@20");
    EXPECT_EQ(r.runningSequences(), 0u);
}

TEST_F(Sequences, ScaledWaitsHoldAtTimeScaleZeroAndRealWaitsDoNot) {
    eng::Time::setTimeScale(0);
    r.startSequence(r.waits(0.1));
    r.startSequence(r.realWait(0.1));
    t.run(1.0);
    EXPECT_EQ(r.events, (std::vector<std::string>{"begin", "real"}));
    eng::Time::setTimeScale(1);
    // The scaled clock stood at 0 through the paused second, so the wait ends at 10 and not at
    // 110.
    t.run(0.1);
    EXPECT_EQ(r.events.back(), "after@10");
}

TEST_F(Sequences, NextFrameResumesOncePerFrame) {
    t.frames(1);
    r.startSequence(r.frames());
    t.frames(5);
    EXPECT_EQ(r.events, (std::vector<std::string>{"f2", "f3", "f4"}));
}

TEST_F(Sequences, UntilWaitsForItsCondition) {
    bool flag = false;
    r.startSequence(r.untilFlag(flag));
    t.frames(3);
    EXPECT_TRUE(r.events.empty());
    flag = true;
    t.frames(1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"flag"}));
}

TEST_F(Sequences, StopWhenTheirObjectIsDeactivatedButNotWhenDisabled) {
    r.startSequence(r.waits(0.1));
    r.setEnabled(false);
    t.run(0.1);
    EXPECT_EQ(r.events.back(), "after@10");

    r.setEnabled(true);
    r.startSequence(r.waits(0.1));
    o.setActive(false);
    // Reactivating does not bring the sequence back: "begin" stays the last event though 0.5 s
    // pass.
    o.setActive(true);
    t.run(0.5);
    EXPECT_EQ(r.events.back(), "begin");
    EXPECT_EQ(r.runningSequences(), 0u);
}

TEST_F(Sequences, DieWithTheirComponent) {
    r.startSequence(r.waits(0.1));
    eng::Ref<Runner> ref(r);
    t.world().destroy(o);
    t.run(0.5);
    EXPECT_FALSE(ref.alive());
}

TEST_F(Sequences, AThrowingSequenceEndsWithAnErrorLine) {
    r.startSequence(r.throws());
    t.frames(3);
    EXPECT_EQ(r.runningSequences(), 0u);
    EXPECT_TRUE(t.log().contains("Runner#Runner.sequence: sequence failed"));
}

TEST_F(Sequences, CannotStartOnAnInactiveObject) {
    o.setActive(false);
    EXPECT_EQ(r.startSequence(r.waits(0.1)), 0u);
    EXPECT_TRUE(t.log().contains("cannot start while its object is inactive"));
}

TEST_F(Sequences, AStopFromInsideAResumedStepIsSafe) {
    r.startSequence(r.waits(0.05));
    // The call comes on the frame at 0.04; the wait of 0.05 would have ended on the next one, at
    // 0.06.
    r.invoke("stopMe", 0.04f);
    t.run(0.2);
    EXPECT_EQ(r.events, (std::vector<std::string>{"begin"}));
}

TEST_F(Sequences, DelayedCallsFireOnceOrRepeatAndCanBeCancelled) {
    r.invoke("tick", 0.1f);
    r.invokeRepeating("tick", 0.2f, 0.1f);
    // The single call gives 10 and the repeating one 20, 30 and 40; its next would be at 0.5.
    t.run(0.45);
    EXPECT_EQ(r.events, (std::vector<std::string>{"tick@10", "tick@20", "tick@30", "tick@40"}));
    r.cancelInvoke("tick");
    EXPECT_FALSE(r.isInvoking("tick"));
    t.run(0.3);
    EXPECT_EQ(r.events.size(), 4u);
}

TEST_F(Sequences, DelayedCallsSurviveDeactivationAndHoldAtTimeScaleZero) {
    r.invoke("tick", 0.1f);
    o.setActive(false);
    eng::Time::setTimeScale(0);
    t.run(1.0);
    EXPECT_TRUE(r.events.empty());
    eng::Time::setTimeScale(1);
    t.run(0.1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"tick@10"}));
}

TEST_F(Sequences, ADelayedCallToAMissingOperationIsAnErrorLine) {
    r.invoke("nope", 0.1f);
    // No frame has run yet, so the error comes from invoke itself and nothing is queued.
    EXPECT_TRUE(t.log().contains("no operation 'nope'"));
    EXPECT_FALSE(r.isInvoking("nope"));
}
