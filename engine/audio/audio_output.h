#pragma once
// Where voices are heard. The engine keeps every voice's play position itself and tells
// the output what to play from where; the null output hears nothing.
#include <cstdint>

#include "engine/audio/sound_clip.h"
#include "engine/core/math.h"

namespace eng {

using VoiceId = std::uint64_t;

// What a sound is to the player's volume settings: each has its own volume.
enum class AudioChannel { Effects, Music, Voice };

struct VoiceSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = true;  // false: heard at the listener, unattenuated
    Vec3 position;
    float minDistance = 1;    // full volume up to here
    float maxDistance = 500;  // no further attenuation beyond
    AudioChannel channel = AudioChannel::Effects;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void start(VoiceId id, const SoundClip& clip, const VoiceSettings& settings, double offset) = 0;
    virtual void update(VoiceId id, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId id) = 0;
    // Paused voices hold (the listener's pause, or one source's).
    virtual void setPaused(VoiceId id, bool paused) = 0;
    virtual void setListener(Vec3 position, Quat rotation, float volume) = 0;
};

class NullOutput : public AudioOutput {
public:
    void start(VoiceId, const SoundClip&, const VoiceSettings&, double) override {}
    void update(VoiceId, const VoiceSettings&) override {}
    void stop(VoiceId) override {}
    void setPaused(VoiceId, bool) override {}
    void setListener(Vec3, Quat, float) override {}
};

}  // namespace eng
