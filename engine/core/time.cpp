/*
 * Advances the clocks once per frame, then hands out the fixed physics steps that game time has
 * earned. beginFrame() fills the accumulator and takeFixedStep() drains it until too little is
 * left. The Time functions forward to the clock of the current world, so they throw when no world
 * is running.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace eng {

void Clock::beginFrame(double measuredReal, bool suspended) {
    double real = deterministic() ? fixedFrame_ : measuredReal;
    if (real > kMaxFrame) real = kMaxFrame;
    if (real < 0) real = 0;
    unscaledDelta_ = static_cast<float>(real);
    delta_ = suspended ? 0.0f : static_cast<float>(real * timeScale_);
    realTime_ += real;
    time_ += delta_;
    levelTime_ += delta_;
    fixedAccumulator_ += delta_;
    ++frameCount_;
}

// With steps of 0.02, a frame of 0.05 yields two and carries 0.01 over to the next frame.
bool Clock::takeFixedStep() {
    // The slack keeps 0.02 s frames at one step each despite rounding.
    if (timeScale_ <= 0 || fixedAccumulator_ + 1e-7 < fixedDelta_) {
        inFixedStep_ = false;
        return false;
    }
    fixedAccumulator_ -= fixedDelta_;
    // The slack can let a step take slightly more than was saved.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    inFixedStep_ = true;
    return true;
}

namespace {
Clock& clock() { return World::current().clock(); }
}

double Time::time() { return clock().time(); }
double Time::realTime() { return clock().realTime(); }
double Time::levelTime() { return clock().levelTime(); }
float Time::deltaTime() { return clock().deltaTime(); }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime(); }
float Time::timeScale() { return clock().timeScale(); }
void Time::setTimeScale(float scale) { clock().setTimeScale(scale); }
float Time::fixedDeltaTime() { return clock().fixedDeltaTime(); }
void Time::setFixedDeltaTime(float step) { clock().setFixedDeltaTime(step); }
std::uint64_t Time::frameCount() { return clock().frameCount(); }

}  // namespace eng
