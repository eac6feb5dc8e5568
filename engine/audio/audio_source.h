#pragma once
// A sound player on an object: its clip, loop, volume and pitch, and one-shots of other
// clips over it. It counts as playing while its clip or any one-shot is heard, also
// while the listener is paused; pausing the source itself does not count.
#include <array>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/describe.h"

template <>
struct eng::EnumNames<eng::AudioChannel> {
    static constexpr std::array values{std::pair{AudioChannel::Effects, "Effects"}, std::pair{AudioChannel::Music, "Music"},
                                       std::pair{AudioChannel::Voice, "Voice"}};
};

namespace eng {

class AudioSource : public Component {
public:
    SoundRef clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    bool playOnAwake = true;
    bool spatial = true;
    float minDistance = 1;
    float maxDistance = 500;
    AudioChannel channel = AudioChannel::Effects;

    static void describe(Describe<AudioSource>& d);

    // From the start of the clip (or on from a pause).
    void play();
    void stop();  // the clip and every one-shot
    void pause();
    void unPause();
    void playOneShot(const SoundRef& sound, float volumeScale = 1);
    bool isPlaying();
    // Seconds into the clip being played, loops wrapped; 0 when stopped.
    float time();

    VoiceSettings settings() const;
    void onEnable() override;
    void onDisable() override;

private:
    Audio& audio() const;
    void forgetEnded();

    VoiceId main_ = 0;
    std::vector<VoiceId> oneShots_;
};

// Where the sound is heard from; the last one enabled counts.
class AudioListener : public Component {
public:
    void onEnable() override;
};

}  // namespace eng
