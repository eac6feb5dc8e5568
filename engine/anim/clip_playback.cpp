/*
 * Moves clip time, fires the events it passes and mixes sampled poses onto scene objects. A
 * ClipBinding resolves the track paths once and must be bound before PoseMixer::add reads it. The
 * mixer gathers one channel per object and property over several add calls; apply then writes them
 * all and empties the list for the next mix.
 */
#include "engine/anim/clip_playback.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

namespace {
// Frame times are summed in float steps; a clip due to end this frame must not wait for the next.
constexpr double kSlack = 1e-6;

// Normalised lerp along the shorter way: close enough to slerp for blending poses, and cheap.
Quat nlerp(Quat a, Quat b, float t) {
    // q and -q are the same rotation, so a negative dot product flips b to avoid the long way
    // round.
    const float sign = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
           a.w + (sign * b.w - a.w) * t};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}
}  // namespace

bool ClipPlayback::ended() const { return clip->wrap == WrapMode::Once && time + kSlack >= clip->length; }

bool ClipPlayback::advance(double dt, const std::function<void(const ClipEvent&)>& fire) {
    // Time never runs backwards, and a once-clip that has already ended returns false, so its end
    // is reported in one step only.
    if (dt <= 0 || ended()) return false;
    const double from = time;
    const double length = clip->length;
    double to = from + dt;
    // Once and clamp both stop exactly at the length, but only a once-clip counts as ended.
    if (clip->wrap != WrapMode::Loop && to + kSlack >= length) to = length;
    time = to;
    if (!clip->events.empty()) {
        // Passes of the clip touched by [from, to): events at t + k × length inside it fire.
        const bool loops = clip->wrap == WrapMode::Loop;
        // A long step may cross several passes. With length 2, going from 1.9 to 4.1 covers passes
        // 0 to 2, and an event at 0.05 fires twice, at 2.05 and 4.05.
        const long firstPass = loops ? static_cast<long>(std::floor(from / length)) : 0;
        const long lastPass = loops ? static_cast<long>(std::floor(to / length)) : 0;
        for (long pass = firstPass; pass <= lastPass; ++pass)
            for (const ClipEvent& e : clip->events) {
                double at = pass * length + e.time;
                // An event exactly at the step's end normally waits for the next step. At the end
                // of a clip that does not loop none follows, so it fires now; the test on from
                // stops a clamped clip from firing it every frame.
                bool reachesEnd = !loops && to >= length && e.time >= length - kSlack;
                if ((at + kSlack >= from && at + kSlack < to) || (reachesEnd && from < length)) fire(e);
            }
    }
    return ended();
}

float ClipPlayback::sampleTime() const {
    const double length = clip->length;
    if (clip->wrap == WrapMode::Loop) return static_cast<float>(std::fmod(time, length));
    return static_cast<float>(time < length ? time : length);
}

void ClipBinding::bind(SceneObject& root, const Clip& clip) {
    // Only a pointer is kept, so the clip must outlive the binding.
    clip_ = &clip;
    targets_.clear();
    for (const Track& track : clip.tracks) {
        SceneObject* target = track.path.empty() ? &root : root.find(track.path);
        if (!target) logWarn("anim: [" + clip.name + "] " + root.name + " has no child '" + track.path + "', track skipped");
        // A missing child still takes a slot, as targets are looked up by track index.
        targets_.emplace_back(target);
    }
    distinct_ = true;
    // Compares the objects found, not the paths, and ignores missing ones. The result lets add
    // append channels without searching.
    for (std::size_t i = 0; i < targets_.size() && distinct_; ++i)
        for (std::size_t j = i + 1; j < targets_.size() && distinct_; ++j)
            distinct_ = !(targets_[i].get() && targets_[i] == targets_[j] && clip.tracks[i].property == clip.tracks[j].property);
}

PoseMixer::Channel& PoseMixer::channel(SceneObject& target, TrackProperty property, std::size_t hint) {
    // Clips with the same track layout hit the hint at once; others fall back to the search.
    if (hint < channels_.size() && channels_[hint].target == &target && channels_[hint].property == property)
        return channels_[hint];
    for (Channel& c : channels_)
        if (c.target == &target && c.property == property) return c;
    return channels_.emplace_back(Channel{&target, property, {}, {}});
}

void PoseMixer::add(const ClipBinding& binding, float time, float weight) {
    if (weight <= 0) return;
    const Clip& clip = *binding.clip();
    // The first clip of a frame with no track twice has nothing to look for.
    const bool fresh = channels_.empty() && binding.distinct();
    std::size_t driven = 0;
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        SceneObject* target = binding.target(i);
        if (!target) continue;
        const Track& track = clip.tracks[i];
        Channel& c =
            fresh ? channels_.emplace_back(Channel{target, track.property, {}, {}}) : channel(*target, track.property, driven);
        // Counts only tracks with a target, since others make no channel: if track 1 of three is
        // missing, track 2 sits in channel 1.
        ++driven;
        if (track.property == TrackProperty::Active) {
            // A flag cannot be blended, so the heaviest clip sets it; on a tie the earlier one
            // stays.
            if (weight > c.activeWeight) c.active = track.curves[0].stepValue(time) > 0.5f, c.activeWeight = weight;
            continue;
        }
        Vec3 v{track.curves[0].evaluate(time), track.curves[1].evaluate(time), track.curves[2].evaluate(time)};
        if (track.property == TrackProperty::Rotation) {
            Quat q = Quat::euler(v);
            // Keeps a running average: weights 0.2, 0.3 and 0.5 blend in the second rotation by
            // 0.6 and the third by 0.5.
            c.rotation = c.weight == 0 ? q : nlerp(c.rotation, q, weight / (c.weight + weight));
        } else {
            c.sum += v * weight;
        }
        c.weight += weight;
    }
}

void PoseMixer::apply() {
    for (const Channel& c : channels_) {
        Transform& t = c.target->transform();
        const float w = c.weight;
        switch (c.property) {
            // The sum is already weighted. A current value of 4 and one clip at 8 with weight 0.25
            // give 4 × 0.75 + 2 = 5; weights totalling over 1 are divided back to an average.
            case TrackProperty::Position: t.setLocalPosition(w >= 1 ? c.sum / w : t.localPosition() * (1 - w) + c.sum); break;
            case TrackProperty::Scale: t.setLocalScale(w >= 1 ? c.sum / w : t.localScale() * (1 - w) + c.sum); break;
            case TrackProperty::Rotation:
                t.setLocalRotation(w >= 1 ? c.rotation : nlerp(t.localRotation(), c.rotation, w));
                break;
            case TrackProperty::Active:
                if (c.target->activeSelf() != c.active) c.target->setActive(c.active);
                break;
        }
    }
    channels_.clear();
}

}  // namespace eng
