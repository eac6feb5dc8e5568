#pragma once
// The shared heart of the clip-animation component and the animator: a clip's time
// under its wrap mode, the events a step passes, and the weighted mix of poses.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

class SceneObject;
class Transform;

struct ClipPlayback {
    std::shared_ptr<const Clip> clip;
    double time = 0;  // unwrapped: a loop's second pass runs from length to 2 × length

    // Moves time by `dt` (already scaled by speed) and reports every event passed, once
    // per pass. True when a once-clip reached its end in this step.
    bool advance(double dt, const std::function<void(const ClipEvent&)>& fire);
    bool ended() const;        // a once-clip at or past its end
    float sampleTime() const;  // time within the clip, as the wrap mode shows it
};

// The transforms a clip's tracks drive below one object, found once.
class ClipBinding {
public:
    void bind(SceneObject& root, const Clip& clip);
    const Clip* clip() const { return clip_; }
    SceneObject* target(std::size_t track) const { return targets_[track].get(); }
    // No two tracks drive the same property of the same object.
    bool distinct() const { return distinct_; }

private:
    const Clip* clip_ = nullptr;
    std::vector<Ref<SceneObject>> targets_;  // per track; null when the path is missing
    bool distinct_ = false;
};

// Blends the poses of several weighted clips and writes them to their transforms.
// Where the weights add up to less than 1 the current pose makes up the rest.
class PoseMixer {
public:
    void add(const ClipBinding& binding, float time, float weight);
    void apply();

private:
    struct Channel {
        SceneObject* target;
        TrackProperty property;
        Vec3 sum;
        Quat rotation;
        float weight = 0;
        float activeWeight = -1;  // the heaviest contributor decides the active flag
        bool active = true;
    };
    // `hint`: where a clip laid out as the one mixed before keeps this channel.
    Channel& channel(SceneObject& target, TrackProperty property, std::size_t hint);

    std::vector<Channel> channels_;
};

}  // namespace eng
