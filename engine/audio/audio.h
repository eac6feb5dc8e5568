#pragma once
// Every voice being heard, with its play position kept here (pitch included), and the
// listener: its pause holds every voice, its volume scales them all. Voices advance on
// unscaled time, so a time scale of 0 alone does not silence the game; a world standing
// still behind a full-screen ad holds them as the pause does.
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/core/asset_ref.h"
#include "engine/core/world.h"

namespace eng {

class AudioSource;
class AudioListener;

class Audio : public Service {
public:
    explicit Audio(World& world);
    ~Audio() override;

    static Audio& current();
    // Chosen by the app before worlds are made: without it every world uses the null output.
    static void useDeviceOutput();
    void setOutput(std::unique_ptr<AudioOutput> output);

    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void setVolume(float volume) { volume_ = volume; }
    float volume() const { return volume_; }
    // Silence that leaves the volume as the player set it (the game in the background).
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    // Under the listener's volume: each channel's own (the player's music, effects and voice volumes).
    void setChannelVolume(AudioChannel channel, float volume);
    float channelVolume(AudioChannel channel) const { return channels_.at(static_cast<std::size_t>(channel)); }

    // A sound heard once at a point of the world, belonging to no source.
    void playClipAtPoint(const SoundRef& clip, Vec3 point, float volume = 1);

    // A voice whose settings follow `owner` each frame (none: fixed). A one-shot never
    // loops and plays at `volumeScale` of its source's volume.
    VoiceId start(std::shared_ptr<const SoundClip> clip, const VoiceSettings& settings, AudioSource* owner, bool oneShot = false,
                  float volumeScale = 1);
    void stop(VoiceId id);
    void setVoicePaused(VoiceId id, bool paused);
    bool alive(VoiceId id) const { return find(id) != nullptr; }
    bool voicePaused(VoiceId id) const;
    double position(VoiceId id) const;  // seconds into the clip
    std::size_t voiceCount() const { return voices_.size(); }

    void setListener(AudioListener& listener);
    void beforeFrame() override;

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const SoundClip> clip;
        VoiceSettings settings;
        Ref<AudioSource> owner;
        bool owned;
        bool oneShot;
        float volumeScale;
        double time = 0;
        bool paused = false;
    };

    bool held() const { return paused_ || suspended_; }
    void holdVoices(bool wasHeld);
    const Voice* find(VoiceId id) const;
    void follow(Voice& v);                      // takes the owner's current settings
    VoiceSettings heard(const Voice& v) const;  // as the output plays it: its channel's volume applied
    Voice* find(VoiceId id) { return const_cast<Voice*>(std::as_const(*this).find(id)); }

    World& world_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    Ref<AudioListener> listener_;
    bool paused_ = false;
    bool suspended_ = false;
    float volume_ = 1;
    bool muted_ = false;
    std::array<float, 3> channels_{1, 1, 1};
    bool channelsChanged_ = false;
};

}  // namespace eng
