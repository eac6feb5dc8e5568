/*
 * Keeps the list of playing voices and mirrors it into one output. Each frame it applies pauses
 * first, then places the listener, refreshes settings from the owners, advances play times and
 * drops voices that ended or lost their source. Time is counted here and not read back from the
 * output, so a voice ends at the same point whether or not a device is open.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/openal_output.h"
#include "engine/audio/sound_library.h"
#include "engine/core/transform.h"

namespace eng {

namespace {
bool deviceWanted = false;
}  // namespace

void Audio::useDeviceOutput() { deviceWanted = true; }

Audio::Audio(World& world) : world_(world) {
    if (deviceWanted) output_ = OpenAlOutput::openDevice();
    if (!output_) {
        world_.log().info(deviceWanted ? "audio: no output device opened, using the null output"
                                       : "audio: null output (headless)");
        output_ = std::make_unique<NullOutput>();
    }
}

Audio::~Audio() = default;

Audio& Audio::current() { return World::current().service<Audio>(); }

// The old output must be told to stop before it is replaced. Each start() plays at once, so pauses
// are applied again afterwards.
void Audio::setOutput(std::unique_ptr<AudioOutput> output) {
    for (const Voice& v : voices_) output_->stop(v.id);
    output_ = std::move(output);
    for (const Voice& v : voices_) {
        output_->start(v.id, *v.clip, heard(v), v.time);
        if (v.paused || held()) output_->setPaused(v.id, true);
    }
}

void Audio::setPaused(bool paused) {
    const bool wasHeld = held();
    paused_ = paused;
    holdVoices(wasHeld);
}

// Takes the held state from before the change, so that lifting the pause while the world is still
// suspended sends nothing. Voices paused on their own are skipped and stay paused.
void Audio::holdVoices(bool wasHeld) {
    if (held() == wasHeld) return;
    for (const Voice& v : voices_)
        if (!v.paused) output_->setPaused(v.id, held());
}

void Audio::setListener(AudioListener& listener) { listener_ = &listener; }

void Audio::playClipAtPoint(const SoundRef& clip, Vec3 point, float volume) {
    if (clip.empty()) return;
    auto pcm = SoundLibrary::clip(clip.name);
    if (!pcm) return;
    VoiceSettings s;
    s.volume = volume;
    s.position = point;
    start(std::move(pcm), s, nullptr);
}

VoiceId Audio::start(std::shared_ptr<const SoundClip> clip, const VoiceSettings& settings, AudioSource* owner, bool oneShot,
                     float volumeScale) {
    const VoiceId id = nextId_++;
    Voice v{id, std::move(clip), settings, Ref<AudioSource>(owner), owner != nullptr, oneShot, volumeScale};
    follow(v);
    output_->start(id, *v.clip, heard(v), 0);
    if (held()) output_->setPaused(id, true);
    voices_.push_back(std::move(v));
    return id;
}

// Settings are copied afresh each time, so the scale doesn't build up: a source at 0.8 with a
// scale of 0.5 gives 0.4 every frame.
void Audio::follow(Voice& v) {
    AudioSource* s = v.owner.get();
    if (!s) return;
    v.settings = s->settings();
    v.settings.volume *= v.volumeScale;
    if (v.oneShot) v.settings.loop = false;
}

// The channel volume goes into a copy: a stored 0.4 stays 0.4, while a channel at 0.5 makes it
// heard at 0.2.
VoiceSettings Audio::heard(const Voice& v) const {
    VoiceSettings s = v.settings;
    s.volume *= channelVolume(s.channel);
    return s;
}

void Audio::setChannelVolume(AudioChannel channel, float volume) {
    float& now = channels_.at(static_cast<std::size_t>(channel));
    // Stays set until the next beforeFrame(), even if a later call changes nothing.
    channelsChanged_ = channelsChanged_ || now != volume;
    now = volume;
}

const Audio::Voice* Audio::find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void Audio::stop(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    output_->stop(id);
    voices_.erase(it);
}

void Audio::setVoicePaused(VoiceId id, bool paused) {
    Voice* v = find(id);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    // While everything is held the output is already paused, so only the flag is kept and
    // holdVoices() acts on it later.
    if (!held()) output_->setPaused(id, paused);
}

bool Audio::voicePaused(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->paused;
}

double Audio::position(VoiceId id) const {
    const Voice* v = find(id);
    if (!v) return 0;
    // A looping voice's time keeps growing: 7.5 s into a 3 s clip reads as 1.5.
    return v->settings.loop ? std::fmod(v->time, v->clip->length()) : std::min(v->time, v->clip->length());
}

void Audio::beforeFrame() {
    const bool wasHeld = held();
    suspended_ = world_.suspended();
    holdVoices(wasHeld);
    const float gain = muted_ ? 0 : volume_;
    if (AudioListener* l = listener_.get()) output_->setListener(l->transform().position(), l->transform().rotation(), gain);
    else output_->setListener({}, {}, gain);
    const double dt = world_.clock().unscaledDeltaTime();
    std::erase_if(voices_, [&](Voice& v) {
        // A null owner alone doesn't tell, since voices from playClipAtPoint() have none to begin
        // with.
        if (v.owned && !v.owner) {  // its source is gone
            output_->stop(v.id);
            return true;
        }
        if (v.owned) follow(v);
        // Voices without an owner have fixed settings and need an update only when a channel
        // volume moved.
        if (v.owned || channelsChanged_) output_->update(v.id, heard(v));
        if (v.paused || held()) return false;
        // Pitch 2 uses up the clip twice as fast; a negative pitch counts as 0, so time can't run
        // back.
        v.time += dt * std::max(0.0f, v.settings.pitch);
        // Frame times are summed in float steps; a sound due to end this frame must not wait for the next.
        if (v.settings.loop || v.time + 1e-6 < v.clip->length()) return false;
        output_->stop(v.id);
        return true;
    });
    channelsChanged_ = false;
}

}  // namespace eng
