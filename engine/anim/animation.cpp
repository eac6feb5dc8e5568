/*
 * Plays named clips on an object, each with its own time, weight and fade in an AnimationState.
 * The play, fade and stop calls change those states and the queue; animate then moves them on by
 * dt, starts a queued clip when nothing plays, adds the active states to mixer_ and applies the
 * mix. States are built when first needed, as state and isPlaying call ensureStates. states_ holds
 * them by unique_ptr, so the pointers in queued_ stay good when the vector grows.
 */
#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/anim/anim_library.h"
#include "engine/core/scene_object.h"

namespace eng {

void Animation::describe(Describe<Animation>& d) {
    d.field("clip", &Animation::clip).field("clips", &Animation::clips).field("playAutomatically", &Animation::playAutomatically);
}

void Animation::ensureStates() {
    if (loaded_) return;
    // Set before loading, because load calls state, which comes back here; set afterwards, it
    // would recurse without end. The same lookup gives a clip listed twice a single state.
    loaded_ = true;
    auto load = [&](const ClipRef& ref) {
        if (ref.empty() || state(ref.name)) return;
        if (auto c = AnimLibrary::clip(ref.name)) addClip(std::move(c));
    };
    load(clip);
    for (const ClipRef& ref : clips) load(ref);
}

void Animation::addClip(std::shared_ptr<const Clip> c) {
    auto s = std::make_unique<AnimationState>();
    s->playback_.clip = std::move(c);
    states_.push_back(std::move(s));
}

AnimationState* Animation::state(std::string_view name) {
    ensureStates();
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

float Animation::length(std::string_view name) {
    AnimationState* s = state(name);
    return s ? s->length() : 0;
}

AnimationState* Animation::named(std::string_view name) {
    // An empty name stands for the component's default clip.
    if (name.empty()) name = clip.name;
    AnimationState* s = state(name);
    if (!s) logError("anim: [" + std::string(name) + "] " + object().name + " has no such clip");
    return s;
}

// Only a stopped state rewinds, so playing a clip that already runs does not restart it.
void Animation::start(AnimationState& s) {
    if (!s.playing_) s.playback_.time = 0;
    s.playing_ = true;
    s.sampleOnce_ = false;
}

void Animation::stopState(AnimationState& s) {
    s.playing_ = false;
    s.sampleOnce_ = false;
    s.playback_.time = 0;
    s.weight_ = s.fadeTarget_ = s.fadeRate_ = 0;
}

// The rate is weight per second from the present weight: going from 0.25 to 1 in 0.5 s gives 1.5.
// With no duration the weight jumps at once.
void Animation::fade(AnimationState& s, float target, float seconds) {
    s.fadeTarget_ = target;
    if (seconds <= 0) s.weight_ = target, s.fadeRate_ = 0;
    else s.fadeRate_ = std::abs(target - s.weight_) / seconds;
}

bool Animation::play(std::string_view name) {
    AnimationState* s = named(name);
    if (!s) return false;
    for (auto& other : states_)
        if (other.get() != s) stopState(*other);
    queued_.clear();
    start(*s);
    fade(*s, 1, 0);
    return true;
}

bool Animation::crossFade(std::string_view name, float seconds) {
    AnimationState* s = named(name);
    if (!s) return false;
    // A stopped clip fades in from nothing, while one that is still playing goes on from its
    // present weight, so a fade out can be turned round halfway. Unlike play, this leaves the
    // queue alone.
    if (!s->playing_) s->weight_ = 0;
    start(*s);
    fade(*s, 1, seconds);
    for (auto& other : states_)
        if (other.get() != s && other->playing_) fade(*other, 0, seconds);
    return true;
}

bool Animation::crossFadeQueued(std::string_view name, float seconds) {
    AnimationState* s = named(name);
    if (!s) return false;
    if (isPlaying()) queued_.push_back({s, seconds});
    else crossFade(name, seconds);
    return true;
}

void Animation::stop() {
    for (auto& s : states_) stopState(*s);
    queued_.clear();
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) stopState(*s);
}

bool Animation::isPlaying(std::string_view name) {
    AnimationState* s = state(name);
    return s && s->playing_;
}

bool Animation::isPlaying() {
    ensureStates();
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

void Animation::onEnable() {
    AnimatedComponent::onEnable();
    // A clip that is already playing is left to run rather than replaced by the default one.
    if (playAutomatically && !clip.empty() && !isPlaying()) play();
}

void Animation::animate(float dt, bool) {
    for (auto& s : states_) {
        if (!s->playing_) continue;
        if (s->fadeRate_ > 0) {
            // The slack keeps float steps from leaving a fade a hair short of its end.
            float step = s->fadeRate_ * dt + 1e-5f;
            s->weight_ = s->weight_ < s->fadeTarget_ ? std::min(s->fadeTarget_, s->weight_ + step)
                                                     : std::max(s->fadeTarget_, s->weight_ - step);
            if (s->weight_ == s->fadeTarget_) s->fadeRate_ = 0;
            // A finished fade out stops the clip and skips the mix. The target is tested as well,
            // since a clip just starting to fade in may also have weight 0.
            if (s->weight_ == 0 && s->fadeTarget_ == 0) {
                stopState(*s);
                continue;
            }
        }
        // When advance reports the end, the state no longer counts as playing but is sampled once
        // more below, so the clip's end still reaches the mixer.
        if (s->playback_.advance(static_cast<double>(dt) * s->speed, [&](const ClipEvent& e) { fireEvent(e); })) {
            s->playing_ = false;
            s->sampleOnce_ = true;
        }
    }
    // Checked after the states have moved on, so a queued clip joins the mix in the very frame the
    // last one ends, at weight 0 if its fade has a length.
    if (!queued_.empty() && !isPlaying()) {
        Queued next = queued_.front();
        queued_.pop_front();
        crossFade(next.state->name(), next.seconds);
    }
    for (auto& s : states_) {
        if (!s->playing_ && !s->sampleOnce_) continue;
        // Bound on first use, so children added after the component are found.
        if (!s->binding_.clip()) s->binding_.bind(object(), *s->playback_.clip);
        mixer_.add(s->binding_, s->time(), s->weight_);
    }
    mixer_.apply();
    // Has to follow the mixing, because stopState zeroes the time and weight that the last sample
    // uses.
    for (auto& s : states_)
        if (s->sampleOnce_) stopState(*s);
}

}  // namespace eng
