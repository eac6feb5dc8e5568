#pragma once
// Voices through OpenAL Soft, with 3-D positions. Buffers are made once per clip; the
// shipped clips live as long as the process, so they outlive any output.
#include <memory>
#include <unordered_map>
#include <vector>

#include <AL/alc.h>

#include "engine/audio/audio_output.h"

namespace eng {

class OpenAlOutput : public AudioOutput {
public:
    // The default playback device; null when none opens.
    static std::unique_ptr<OpenAlOutput> openDevice();
    // A device that mixes only when asked (render), for measuring; null without the extension.
    static std::unique_ptr<OpenAlOutput> openLoopback(int sampleRate);
    ~OpenAlOutput() override;

    void start(VoiceId id, const SoundClip& clip, const VoiceSettings& settings, double offset) override;
    void update(VoiceId id, const VoiceSettings& settings) override;
    void stop(VoiceId id) override;
    void setPaused(VoiceId id, bool paused) override;
    void setListener(Vec3 position, Quat rotation, float volume) override;

    // Loopback only: mixes `frames` stereo 16-bit frames into `out`.
    void render(short* out, int frames);

private:
    OpenAlOutput(ALCdevice* device, ALCcontext* context, bool loopback);
    unsigned buffer(const SoundClip& clip);

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    std::unordered_map<const SoundClip*, unsigned> buffers_;
    std::unordered_map<VoiceId, unsigned> sources_;
    std::vector<unsigned> idle_;  // sources kept for reuse
};

}  // namespace eng
