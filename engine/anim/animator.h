#pragma once
// The state-machine animator: a controller's states (a clip and a speed each),
// parameters and transitions. A trigger stays set until a transition consumes it;
// a playback speed of 0 freezes everything, and 1 resumes where it stopped.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/animations.h"
#include "engine/anim/clip_playback.h"
#include "engine/core/describe.h"

namespace eng {

class Animator : public AnimatedComponent {
public:
    ControllerRef controller;
    float speed = 1;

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

    void animate(float dt) override;

private:
    struct Playing {
        const ControllerState* state;
        ClipPlayback playback;
        ClipBinding binding;
    };

    bool ensureController();
    float* parameter(std::string_view name, ParameterKind kind);
    bool holds(const Condition& c) const;
    const Transition* due() const;
    void take(const Transition& t);
    void enter(const ControllerState& s);
    void advance(Playing& p, double dt);
    void sample(Playing& p, float weight);

    std::shared_ptr<const Controller> controller_;
    bool loaded_ = false;
    std::map<std::string, float, std::less<>> values_;
    std::map<std::string, float, std::less<>> velocities_;  // of damped floats
    std::optional<Playing> current_;
    std::optional<Playing> previous_;  // fading out during a transition
    float blend_ = 0;
    float blendElapsed_ = 0;
    PoseMixer mixer_;
};

}  // namespace eng
