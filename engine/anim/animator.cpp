/*
 * Runs a controller's state machine and poses the object from it. Each step advances the current
 * clip and any clip fading out, then looks for a due transition, and leaves the pose waiting until
 * poseNow writes it. The controller is looked up on first use, so parameter and state calls work
 * before the first step. The rules hold pointers into the controller and the parameter values, so
 * useController rebuilds them together.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_library.h"
#include "engine/core/scene_object.h"

namespace eng {

void Animator::describe(Describe<Animator>& d) {
    d.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("coarseOutOfSight", &Animator::coarseOutOfSight);
}

void Animator::useController(std::shared_ptr<const Controller> c) {
    // Keeps ensureController from later replacing this controller with the one named in the field.
    loaded_ = true;
    controller_ = std::move(c);
    values_.clear();
    velocities_.clear();
    // Every declared parameter gets a value, which lets parameter() use its lookup unchecked.
    for (const auto& [name, kind] : controller_->parameters) values_[name] = 0;
    for (const auto& [name, value] : controller_->defaults) values_[name] = value;
    rules_.clear();
    for (const Transition& t : controller_->transitions) {
        Rule& r = rules_.emplace_back(Rule{&t, t.from ? controller_->state(*t.from) : nullptr, controller_->state(t.to), {}});
        for (const Condition& c : t.conditions) {
            auto value = values_.find(c.parameter);
            auto kind = controller_->parameters.find(c.parameter);
            // Map entries stay at their address while others are added, so the pointer holds until
            // the values are cleared for another controller.
            r.checks.push_back({&c, value == values_.end() ? nullptr : &value->second,
                                kind != controller_->parameters.end() && kind->second == ParameterKind::Trigger});
        }
    }
    previous_.reset();
    enter(controller_->states.at(controller_->entry));
}

bool Animator::ensureController() {
    if (!loaded_ && !controller.empty()) {
        // Set before the lookup, so a name that yields nothing is tried only once. While the field
        // is empty the flag stays false, and a name set later is still picked up.
        loaded_ = true;
        if (auto c = AnimLibrary::controller(controller.name)) useController(std::move(c));
    }
    return controller_ != nullptr;
}

float* Animator::parameter(std::string_view name, ParameterKind kind) {
    if (ensureController()) {
        auto it = controller_->parameters.find(name);
        if (it != controller_->parameters.end() && it->second == kind) return &values_.find(name)->second;
    }
    logWarn("anim: [" + std::string(name) + "] " + object().name + "'s animator has no such parameter of that kind");
    return nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
    if (float* v = parameter(name, ParameterKind::Bool)) *v = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) {
    float* v = parameter(name, ParameterKind::Bool);
    return v && *v != 0;
}

void Animator::setTrigger(std::string_view name) {
    if (float* v = parameter(name, ParameterKind::Trigger)) *v = 1;
}

void Animator::setFloat(std::string_view name, float value) {
    if (float* v = parameter(name, ParameterKind::Float)) *v = value;
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    float* v = parameter(name, ParameterKind::Float);
    if (!v) return;
    // A zero dampTime would divide by zero below, so the value jumps to the target; without
    // elapsed time it stays put.
    if (dampTime <= 0 || deltaTime <= 0) {
        *v = deltaTime > 0 ? value : *v;
        return;
    }
    // The usual critically damped spring, integrated exactly enough for game steps.
    float& velocity = velocities_[std::string(name)];
    const float omega = 2 / dampTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x). From 0 at rest toward 1, with dampTime 1 and deltaTime 0.1, x is 0.2,
    // decay about 0.819, the new value about 0.017 and the velocity about 0.33.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = *v - value;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float next = value + (change + temp) * decay;
    // True when a rising value would pass the target or a falling one would reach or pass it.
    // Dropping the velocity lets the next call start from rest.
    if ((value - *v > 0) == (next > value)) {  // never overshoots
        next = value;
        velocity = 0;
    }
    *v = next;
}

float Animator::getFloat(std::string_view name) {
    float* v = parameter(name, ParameterKind::Float);
    return v ? *v : 0;
}

bool Animator::isInState(std::string_view name) { return ensureController() && current_ && current_->state->name == name; }

std::string Animator::stateName() { return ensureController() && current_ ? current_->state->name : std::string(); }

float Animator::normalizedTime() {
    if (!ensureController() || !current_) return 0;
    // A looping clip's time keeps growing, so this passes 1; for the other wrap modes it stops at
    // 1.
    return static_cast<float>(current_->playback.time / current_->playback.clip->length);
}

float Animator::stateLength() { return ensureController() && current_ ? current_->playback.clip->length : 0; }

bool Animator::holds(const Rule::Check& c) {
    // A condition on a parameter the controller lacks never holds, which blocks its whole
    // transition.
    if (!c.value) return false;
    const float v = *c.value;
    switch (c.condition->test) {
        case Condition::Test::IsTrue: return v != 0;
        case Condition::Test::IsFalse: return v == 0;
        case Condition::Test::Greater: return v > c.condition->threshold;
        case Condition::Test::Less: return v < c.condition->threshold;
    }
    return false;
}

// Transitions from any state come first; neither kind re-enters the state it leaves.
const Animator::Rule* Animator::due() const {
    const ControllerState* here = current_->state;
    const double passes = current_->playback.time / current_->playback.clip->length;
    auto ready = [&](const Rule& r) {
        if (!r.to || r.to == here) return false;
        // Passes are not wrapped, so an exit time of 0.5 on a loop stays met after the first half
        // pass. The small slack absorbs rounding in the summed time.
        if (r.transition->exitTime && passes + 1e-6 < *r.transition->exitTime) return false;
        // With no conditions this is true, leaving only the exit time to wait for.
        return std::all_of(r.checks.begin(), r.checks.end(), holds);
    };
    // Within each group the controller's order decides: the first ready rule wins.
    for (const Rule& r : rules_)
        if (!r.transition->from && ready(r)) return &r;
    for (const Rule& r : rules_)
        if (r.transition->from && r.from == here && ready(r)) return &r;
    return nullptr;
}

// Only the triggers this transition tests are consumed; others stay set for later rules.
void Animator::take(const Rule& r) {
    for (const Rule::Check& c : r.checks)
        if (c.trigger) *c.value = 0;
    blend_ = r.transition->blend;
    blendElapsed_ = 0;
    // Has to come before enter, which overwrites current_. Without a blend there is no previous
    // clip, so poseNow never divides by a zero blend.
    if (blend_ > 0) previous_ = std::move(current_);
    else previous_.reset();
    enter(*r.to);
}

// Starts at time 0 with an empty binding, so a state entered again replays from its beginning and
// is bound anew when first sampled.
void Animator::enter(const ControllerState& s) { current_.emplace(Playing{&s, ClipPlayback{s.clip, 0}, {}}); }

void Animator::advance(Playing& p, double dt) {
    p.playback.advance(dt * p.state->speed, [&](const ClipEvent& e) { fireEvent(e); });
}

void Animator::sample(Playing& p, float weight) {
    // Bound on first use, so children added after the component are found.
    if (!p.binding.clip()) p.binding.bind(object(), *p.playback.clip);
    mixer_.add(p.binding, p.playback.sampleTime(), weight);
}

void Animator::animate(float dt, bool pose) {
    if (!ensureController()) return;
    const double step = static_cast<double>(dt) * speed;
    advance(*current_, step);
    if (previous_) {
        // The clip fading out keeps moving and still fires its events. The blend counts the same
        // scaled time, so speed 0 freezes it too.
        advance(*previous_, step);
        blendElapsed_ += static_cast<float>(step);
        if (blendElapsed_ + 1e-6f >= blend_) previous_.reset();
    }
    // No transition starts during a blend, so at most two clips are ever mixed; triggers set
    // meanwhile wait.
    if (!previous_)
        if (const Rule* r = due()) take(*r);
    // Marked even when the pose is put off, so that poseNow can still write it on demand.
    poseWaiting_ = true;
    if (pose) poseNow();
}

void Animator::poseNow() {
    if (!poseWaiting_) return;
    poseWaiting_ = false;
    // With a blend of 0.25 and 0.1 elapsed, the new clip weighs 0.4 and the old one 0.6. Just
    // after a transition is taken the new clip weighs 0, so the old pose still shows in full.
    const float w = previous_ ? std::clamp(blendElapsed_ / blend_, 0.0f, 1.0f) : 1.0f;
    if (previous_) sample(*previous_, 1 - w);
    sample(*current_, w);
    mixer_.apply();
}

}  // namespace eng
