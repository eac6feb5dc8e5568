#pragma once
// The clip-animation component: named clips, each a state with its own speed, time
// and weight; play, cross-fade (also queued behind what is playing), stop. A once-clip
// stops counting as playing in the frame it ends.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animations.h"
#include "engine/anim/clip_playback.h"
#include "engine/core/describe.h"

namespace eng {

class AnimationState {
public:
    float speed = 1;

    const std::string& name() const { return playback_.clip->name; }
    float length() const { return playback_.clip->length; }
    float time() const { return playback_.sampleTime(); }
    float weight() const { return weight_; }

private:
    friend class Animation;

    ClipPlayback playback_;
    ClipBinding binding_;
    float weight_ = 0;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;  // weight per second; 0 holds
    bool playing_ = false;
    bool sampleOnce_ = false;  // ended this frame: its last pose still shows
};

class Animation : public AnimatedComponent {
public:
    ClipRef clip;  // the default clip
    std::vector<ClipRef> clips;
    bool playAutomatically = true;

    static void describe(Describe<Animation>& d);

    // Adds a clip that is not among the shipped ones (built by code).
    void addClip(std::shared_ptr<const Clip> clip);
    AnimationState* state(std::string_view name);
    float length(std::string_view name);  // 0 for an unknown clip

    // False (and an error line) for an unknown clip; an empty name plays the default clip.
    // A clip already playing keeps its time; the others stop.
    bool play(std::string_view name = {});
    // Fades `name` in (from its start unless it is playing) and every other clip out.
    bool crossFade(std::string_view name, float seconds = 0.3f);
    // Cross-fades once every clip playing now has ended.
    bool crossFadeQueued(std::string_view name, float seconds = 0.3f);
    void stop();
    void stop(std::string_view name);
    bool isPlaying(std::string_view name);
    bool isPlaying();

    void onEnable() override;
    void animate(float dt, bool pose) override;

private:
    struct Queued {
        AnimationState* state;
        float seconds;
    };

    void ensureStates();
    AnimationState* named(std::string_view name);  // the default clip for an empty name; logs when unknown
    void start(AnimationState& s);
    void stopState(AnimationState& s);
    void fade(AnimationState& s, float target, float seconds);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::deque<Queued> queued_;
    PoseMixer mixer_;
    bool loaded_ = false;
};

}  // namespace eng
