#pragma once
// The state-machine animator: a controller's states (a clip and a speed each),
// parameters and transitions. A trigger stays set until a transition consumes it;
// a playback speed of 0 freezes everything, and 1 resumes where it stopped.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animations.h"
#include "engine/anim/clip_playback.h"
#include "engine/core/describe.h"

namespace eng {

class Animator : public AnimatedComponent {
public:
    ControllerRef controller;
    float speed = 1;
    // Far from the detail focus and out of its view, the pose is written only every few
    // frames; time, events and transitions still move every frame.
    bool coarseOutOfSight = false;

    static void describe(Describe<Animator>& d);

    // Uses a controller that is not among the shipped ones (built by code).
    void useController(std::shared_ptr<const Controller> controller);

    // An unknown parameter, or one of another kind, is a warning line and changes nothing.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name);
    void setTrigger(std::string_view name);
    void setFloat(std::string_view name, float value);
    // Moves the parameter toward `value` as a critically damped spring that takes about
    // `dampTime` seconds to settle, by one step of `deltaTime`.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name);

    bool isInState(std::string_view name);
    std::string stateName();
    // Passes of the current state's clip (1.5 = halfway through the second pass).
    float normalizedTime();
    float stateLength();
    bool inTransition() const { return previous_.has_value(); }

    void animate(float dt, bool pose) override;
    // Writes the pose of this frame if it is waiting: for code about to read where a bone is.
    void poseNow();
    bool poseMayWait() const override { return coarseOutOfSight; }

private:
    struct Playing {
        const ControllerState* state;
        ClipPlayback playback;
        ClipBinding binding;
    };
    // A transition with its states and parameters looked up once, for the checks of every frame.
    struct Rule {
        struct Check {
            const Condition* condition;
            float* value;  // in values_; null for a parameter the controller lacks
            bool trigger;
        };
        const Transition* transition;
        const ControllerState* from;  // null: from any state
        const ControllerState* to;    // null: a state the controller lacks, never taken
        std::vector<Check> checks;
    };

    bool ensureController();
    float* parameter(std::string_view name, ParameterKind kind);
    static bool holds(const Rule::Check& c);
    const Rule* due() const;
    void take(const Rule& r);
    void enter(const ControllerState& s);
    void advance(Playing& p, double dt);
    void sample(Playing& p, float weight);

    std::shared_ptr<const Controller> controller_;
    bool loaded_ = false;
    std::map<std::string, float, std::less<>> values_;
    std::map<std::string, float, std::less<>> velocities_;  // of damped floats
    std::vector<Rule> rules_;
    std::optional<Playing> current_;
    std::optional<Playing> previous_;  // fading out during a transition
    bool poseWaiting_ = false;
    float blend_ = 0;
    float blendElapsed_ = 0;
    PoseMixer mixer_;
};

}  // namespace eng
