/*
 * Lets a scene object play one main clip and a set of one-shots by asking Audio for voices and
 * keeping their ids. Audio ends voices by itself, so the ids can go stale, and the queries call
 * forgetEnded() before reading them. An id of 0 means no main voice, since Audio numbers from 1.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/sound_library.h"
#include "engine/core/scene_object.h"

namespace eng {

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatial", &AudioSource::spatial)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("channel", &AudioSource::channel)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop);
}

Audio& AudioSource::audio() const { return object().world()->service<Audio>(); }

VoiceSettings AudioSource::settings() const {
    // The values fill VoiceSettings by position, so this order must match the order of its fields.
    return {volume, pitch, loop, spatial, transform().position(), minDistance, maxDistance, channel};
}

void AudioSource::forgetEnded() {
    Audio& a = audio();
    if (main_ && !a.alive(main_)) main_ = 0;
    std::erase_if(oneShots_, [&](VoiceId id) { return !a.alive(id); });
}

void AudioSource::play() {
    if (main_ && audio().voicePaused(main_)) return unPause();
    // Stopping a voice that has already ended does nothing, so a stale id needs no check.
    if (main_) audio().stop(main_);
    main_ = 0;
    if (clip.empty()) return;
    if (auto pcm = SoundLibrary::clip(clip.name)) main_ = audio().start(std::move(pcm), settings(), this);
}

void AudioSource::stop() {
    Audio& a = audio();
    if (main_) a.stop(main_);
    for (VoiceId id : oneShots_) a.stop(id);
    main_ = 0;
    oneShots_.clear();
}

void AudioSource::pause() {
    if (main_) audio().setVoicePaused(main_, true);
}

void AudioSource::unPause() {
    if (main_) audio().setVoicePaused(main_, false);
}

void AudioSource::playOneShot(const SoundRef& sound, float volumeScale) {
    if (sound.empty()) return;
    // Finished ids are cleared first, so the list doesn't grow with every shot.
    forgetEnded();
    if (auto pcm = SoundLibrary::clip(sound.name))
        oneShots_.push_back(audio().start(std::move(pcm), settings(), this, true, volumeScale));
}

bool AudioSource::isPlaying() {
    forgetEnded();
    // One-shots count even while the main clip is paused, because pause() touches the main voice
    // alone.
    return (main_ && !audio().voicePaused(main_)) || !oneShots_.empty();
}

float AudioSource::time() {
    forgetEnded();
    return main_ ? static_cast<float>(audio().position(main_)) : 0.0f;
}

void AudioSource::onEnable() {
    if (playOnAwake && !clip.empty()) play();
}

// The voices are held by Audio and would play on if a disabled source didn't stop them.
void AudioSource::onDisable() { stop(); }

void AudioListener::onEnable() { object().world()->service<Audio>().setListener(*this); }

}  // namespace eng
