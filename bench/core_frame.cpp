// Costs of the object model's hot paths: the per-frame walk, a named message, a
// sequence's start-to-end.
#include <chrono>

#include "bench/figures.h"
#include "engine/core/describe.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace {

// The empty onFrame leaves only the cost of the walk and its virtual call to measure.
struct Idle : eng::Component {
    void onFrame() override {}
};

struct Receiver : eng::Component {
    int hits = 0;
    static void describe(eng::Describe<Receiver>& d) { d.op("Hit", &Receiver::Hit).op("Other", &Receiver::Other); }
    void Hit(int n) { hits += n; }
    void Other() {}
};

struct Waiter : eng::Component {
    // Suspends once and ends when resumed, so a single world step after the start can finish it.
    eng::Sequence waitOnce() { co_await eng::nextFrame(); }
};

struct QuietWorld {
    eng::World world;
    QuietWorld() {
        world.clock().setDeterministic(0.02);
        world.addScene(std::make_unique<eng::Scene>("Bench"));
    }
};

// One frame's wall time divided by the components it stepped.
void frame_per_component_ns(benchmark::State& state) {
    QuietWorld w;
    constexpr int kObjects = 10000;
    for (int i = 0; i < kObjects; ++i) w.world.createObject("o").addComponent<Idle>();
    // An untimed step first, so that anything done once for new components stays out of the
    // figure.
    w.world.step();
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        w.world.step();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        // Manual time is given in seconds: a frame of 50 µs over 10000 components is reported as 5
        // ns.
        state.SetIterationTime(took.count() / kObjects);
    }
}

void message8_ns(benchmark::State& state) {
    QuietWorld w;
    eng::SceneObject& o = w.world.createObject("target");
    for (int i = 0; i < 8; ++i) o.addComponent<Receiver>();
    // The figure is for one whole send to an object with eight receivers, not for one receiver.
    for (auto _ : state) o.sendMessage("Hit", 1);
    benchmark::DoNotOptimize(o.getComponent<Receiver>()->hits);
}

void sequence_us(benchmark::State& state) {
    QuietWorld w;
    Waiter& waiter = w.world.createObject("waiter").addComponent<Waiter>();
    for (auto _ : state) {
        // The step belongs to the measured time, and it keeps started sequences from piling up
        // from one iteration to the next.
        waiter.startSequence(waiter.waitOnce());
        w.world.step();
    }
}

}  // namespace

FIGURE_MANUAL(frame_per_component_ns, benchmark::kNanosecond, 300);
FIGURE(message8_ns, benchmark::kNanosecond);
FIGURE(sequence_us, benchmark::kMicrosecond);
