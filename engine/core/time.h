#pragma once
#include <cstdint>

namespace eng {

// The world's clock. Frames advance it either from the wall clock or, in deterministic
// mode, by a fixed duration (real time then advances by the same unscaled step).
class Clock {
public:
    static constexpr double kMaxFrame = 0.1;  // a stall never tunnels physics

    void setDeterministic(double frameSeconds) { fixedFrame_ = frameSeconds; }
    bool deterministic() const { return fixedFrame_ > 0; }
    double fixedFrame() const { return fixedFrame_; }

    // Starts a frame that took `measuredReal` seconds of wall time (ignored when deterministic).
    // A suspended frame advances real time only: game time, level time and fixed steps stand still.
    void beginFrame(double measuredReal, bool suspended = false);
    void resetLevelTime() { levelTime_ = 0; }

    double time() const { return time_; }
    double realTime() const { return realTime_; }
    double levelTime() const { return levelTime_; }
    float deltaTime() const { return inFixedStep_ ? fixedDelta_ : delta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float fixedDeltaTime() const { return fixedDelta_; }
    void setFixedDeltaTime(float step) { fixedDelta_ = step > 1e-4f ? step : 1e-4f; }
    std::uint64_t frameCount() const { return frameCount_; }

    // Fixed steps due this frame, taken one at a time by the world.
    bool takeFixedStep();
    bool inFixedStep() const { return inFixedStep_; }
    void endFixedSteps() { inFixedStep_ = false; }

private:
    double fixedFrame_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    double levelTime_ = 0;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    float timeScale_ = 1;
    float fixedDelta_ = 0.02f;
    double fixedAccumulator_ = 0;
    bool inFixedStep_ = false;
    std::uint64_t frameCount_ = 0;
};

// The game's view of the running world's clock.
struct Time {
    static double time();
    static double realTime();
    static double levelTime();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    static std::uint64_t frameCount();
};

}  // namespace eng
