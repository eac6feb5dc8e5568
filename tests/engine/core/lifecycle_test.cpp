/*
 * Pins down when component hooks run and in what order, from creation through frames to
 * destruction. Tracer components append "label.hook" entries to one trace, and tests compare it
 * whole, so an extra or missing call fails as surely as a wrong order. That trace is shared by all
 * tests and worlds, so it is cleared before each test, and often again after setup to leave only
 * the calls in question. Other tests hold Ref handles to see when an object is really gone.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "support/test_world.h"
#include "trace.h"

using testing_support::TestWorld;
using testing_support::trace;
using testing_support::Tracer;
using Trace = std::vector<std::string>;

namespace {

Tracer& addTracer(eng::SceneObject& o, const std::string& label, bool frames = false) {
    auto& t = o.addComponent<Tracer>();
    // Set after addComponent returns, when a tracer on an active object has already run create and
    // enable without it. Tests therefore clear the trace, attach to an inactive object, or, as the
    // first one does, give the object the name they expect.
    t.label = label;
    // Only tracers with this set record the physics, frame and late hooks; the others keep the
    // trace short.
    t.frames = frames;
    return t;
}

struct Lifecycle : ::testing::Test {
    void SetUp() override { trace().clear(); }
    TestWorld t;
};

}  // namespace

TEST_F(Lifecycle, CreationAndEnableAreImmediateAndStartWaitsForTheFrame) {
    auto& o = t.object("a");
    addTracer(o, "");
    EXPECT_EQ(trace(), (Trace{"a.create", "a.enable"}));
    t.frames(2);
    // Two frames are run to show that start comes once, not in each frame.
    EXPECT_EQ(trace(), (Trace{"a.create", "a.enable", "a.start"}));
}

TEST_F(Lifecycle, CreationIsDeferredUntilTheObjectIsFirstActivated) {
    auto& parent = t.object("Parent");
    parent.setActive(false);
    auto& child = t.object("Child", &parent.transform());
    addTracer(child, "c");
    EXPECT_TRUE(trace().empty());
    parent.setActive(true);
    EXPECT_EQ(trace(), (Trace{"c.create", "c.enable"}));
    parent.setActive(false);
    parent.setActive(true);
    // The second activation brings enable but no create, which happens once in a component's life.
    EXPECT_EQ(trace(), (Trace{"c.create", "c.enable", "c.disable", "c.enable"}));
}

TEST_F(Lifecycle, ADisabledComponentIsCreatedButNotEnabledOrStarted) {
    auto& o = t.object("A");
    o.setActive(false);
    auto& tr = addTracer(o, "a");
    // Switched off while the object is still inactive, so enable has had no chance to run before
    // the activation below.
    tr.setEnabled(false);
    o.setActive(true);
    t.frames(2);
    EXPECT_EQ(trace(), (Trace{"a.create"}));
    tr.setEnabled(true);
    t.frames(1);
    EXPECT_EQ(trace(), (Trace{"a.create", "a.enable", "a.start"}));
}

TEST_F(Lifecycle, FrameHooksRunInTheDocumentedOrder) {
    auto& o = t.object("A");
    addTracer(o, "a", true);
    auto& b = t.object("B");
    addTracer(b, "b", true);
    trace().clear();
    t.frames(1);
    // Each hook runs for both components before the next hook begins. The first frame has no
    // physics step.
    EXPECT_EQ(trace(), (Trace{"a.start", "b.start", "a.frame", "b.frame", "a.late", "b.late"}));
    trace().clear();
    t.frames(1);
    // One 0.02 s frame is exactly one fixed step, which comes first.
    EXPECT_EQ(trace(), (Trace{"a.physics", "b.physics", "a.frame", "b.frame", "a.late", "b.late"}));
}

TEST_F(Lifecycle, NoPhysicsStepsRunWhileTheTimeScaleIsZero) {
    auto& o = t.object("A");
    addTracer(o, "a", true);
    t.frames(1);
    eng::Time::setTimeScale(0);
    trace().clear();
    t.frames(3);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "a.physics"), 0);
    // Frame hooks go on at time scale zero; only the fixed steps stop.
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "a.frame"), 3);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadNull) {
    auto& o = t.object("A");
    auto& child = t.object("Child", &o.transform());
    addTracer(o, "a");
    addTracer(child, "c");
    eng::Ref<eng::SceneObject> ref(o);
    eng::Ref<Tracer> childRef(child.getComponent<Tracer>());
    t.frames(1);
    trace().clear();
    t.world().destroy(o);
    EXPECT_TRUE(ref.alive());
    t.frames(1);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(childRef.alive());
    // Both disables come before either destroy, and the parent goes before the child in each.
    EXPECT_EQ(trace(), (Trace{"a.disable", "c.disable", "a.destroy", "c.destroy"}));
    // Using a handle to something destroyed throws, where alive() just answers false.
    EXPECT_THROW(childRef->label, eng::DeadReference);
}

TEST_F(Lifecycle, DestroyAfterADelayCountsScaledTime) {
    auto& o = t.object("A");
    eng::Ref<eng::SceneObject> ref(o);
    t.world().destroy(o, 0.5f);
    t.run(0.4);
    EXPECT_TRUE(ref.alive());
    eng::Time::setTimeScale(0);
    t.run(1.0);
    EXPECT_TRUE(ref.alive());
    eng::Time::setTimeScale(1);
    // 0.4 s and 0.12 s make 0.52 s of scaled time, past the 0.5 asked for; the second spent at
    // scale zero adds nothing.
    t.run(0.12);
    EXPECT_FALSE(ref.alive());
}

TEST_F(Lifecycle, ARemovedComponentLeavesTheRestOfItsObjectWorking) {
    auto& o = t.object("A");
    auto& first = addTracer(o, "a", true);
    addTracer(o, "b", true);
    t.frames(1);
    t.world().destroy(first);
    // The component is only removed at the end of this frame, so the trace is cleared after it.
    t.frames(1);
    trace().clear();
    t.frames(1);
    EXPECT_EQ(trace(), (Trace{"b.physics", "b.frame", "b.late"}));
}

TEST_F(Lifecycle, AStaleHandleStaysNullAfterItsSlotIsReused) {
    eng::Ref<eng::SceneObject> stale;
    {
        // The scope keeps the reference from being used once the object is destroyed.
        auto& o = t.object("Old");
        stale = o;
        t.world().destroy(o);
        t.frames(1);
    }
    // Gives the freed slot new owners; the old handle must not come to life pointing at one of
    // them.
    for (int i = 0; i < 8; ++i) t.object("New" + std::to_string(i));
    EXPECT_FALSE(stale.alive());
    EXPECT_EQ(stale.get(), nullptr);
}

namespace {
struct Thrower : eng::Component {
    int frames = 0;
    void onFrame() override {
        // Counted before the throw, so the total shows that the hook is still called after it has
        // failed.
        ++frames;
        eng::Ref<eng::SceneObject> empty;
        empty->name = "boom";
    }
};
}  // namespace

TEST_F(Lifecycle, AFailingHookIsAnErrorLineAndTheFrameGoesOn) {
    auto& o = t.object("Bad");
    auto& thrower = o.addComponent<Thrower>();
    addTracer(t.object("Good"), "g", true);
    t.frames(3);
    EXPECT_EQ(thrower.frames, 3);
    // The late hook comes after the failing frame hook, so three of them show that each frame was
    // carried through to its end.
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "g.late"), 3);
    EXPECT_EQ(t.log().countContaining("Bad#Thrower.onFrame: use of an empty reference"), 3u);
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    auto& off = t.object("Off");
    off.setActive(false);
    auto& o = t.object("A");
    addTracer(o, "a");
    trace().clear();
    o.transform().setParent(&off.transform());
    // No frame is run: a change of parent takes effect on the hooks at once, just as setActive
    // does.
    EXPECT_EQ(trace(), (Trace{"a.disable"}));
    EXPECT_EQ(o.path(), "/Off/A");
    o.transform().setParent(nullptr);
    EXPECT_EQ(trace(), (Trace{"a.disable", "a.enable"}));
}

namespace {
struct Enabler : eng::Component {
    eng::Ref<Tracer> target;
    void onStart() override {
        trace().push_back("enabler.start");
        target->setEnabled(true);
    }
};
}  // namespace

// Each pass visits only the components it concerns, yet sees a change made during it as
// a walk of the whole world in creation order would: one enabled ahead of the walk starts
// in the same pass, one enabled behind it waits for the next frame.
TEST_F(Lifecycle, AComponentEnabledDuringThePassOfStartsStartsThenOnlyIfItComesLater) {
    struct Case {
        bool targetFirst;
        Trace firstFrame, secondFrame;
    };
    // With the enabler first, the target lies ahead in the pass and starts in the same frame. With
    // the target first, it is only enabled, and gets no physics, frame or late call until it has
    // started in the next frame.
    const Case cases[] = {
        {false, {"enabler.start", "t.enable", "t.start", "t.frame", "t.late"}, {"t.physics", "t.frame", "t.late"}},
        {true, {"enabler.start", "t.enable"}, {"t.start", "t.frame", "t.late"}},
    };
    for (const Case& c : cases) {
        // A world for each case, so that the objects of the first do not run in the second.
        TestWorld world;
        trace().clear();
        auto& o = world.object("O");
        Tracer* target = nullptr;
        if (c.targetFirst) target = &addTracer(o, "t", true);
        auto& enabler = o.addComponent<Enabler>();
        if (!c.targetFirst) target = &addTracer(o, "t", true);
        // Adding the tracer has already enabled it; it is switched off before any frame so that
        // its start is still to come.
        target->setEnabled(false);
        enabler.target = *target;
        trace().clear();
        world.frames(1);
        EXPECT_EQ(trace(), c.firstFrame) << (c.targetFirst ? "target first" : "enabler first");
        trace().clear();
        world.frames(1);
        EXPECT_EQ(trace(), c.secondFrame) << (c.targetFirst ? "target first" : "enabler first");
    }
}
