/*
 * Maps voice ids to OpenAL sources and clips to OpenAL buffers. A factory opens a device and makes
 * its context current, which the later calls rely on. Starting a voice takes an idle source or
 * creates one, and stopping returns it to the idle list. Ids without a source are ignored, so a
 * voice that couldn't start needs no special care from the caller.
 */
#include "engine/audio/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Our coordinates are left-handed (+z forward); OpenAL's are right-handed.
void toAl(Vec3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Flipping z swaps the handedness: (1, 2, 3) becomes (1, 2, -3).
    out[2] = -v.z;
}

// Sets every source property this class changes, apart from buffer and offset, so a reused source
// keeps nothing from its last voice.
void applySettings(ALuint source, const VoiceSettings& s) {
    alSourcef(source, AL_GAIN, std::clamp(s.volume, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, std::clamp(s.pitch, 0.01f, 4.0f));
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    // A non-spatial sound is placed at 0 relative to the listener, so it stays with the listener
    // wherever that goes.
    alSourcei(source, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
    float p[3] = {0, 0, 0};
    if (s.spatial) toAl(s.position, p);
    alSourcefv(source, AL_POSITION, p);
    alSourcef(source, AL_REFERENCE_DISTANCE, s.minDistance);
    alSourcef(source, AL_MAX_DISTANCE, s.maxDistance);
}

}  // namespace

OpenAlOutput::OpenAlOutput(ALCdevice* device, ALCcontext* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback) {
    // Volume falls as minDistance over distance: with 1 and 4 it is a quarter, and past
    // maxDistance it falls no further.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::openDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context, false));
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::openLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) return nullptr;
    // The list ends with 0, and its stereo shorts are the layout render() writes.
    const ALCint attributes[] = {
        ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context, true));
}

OpenAlOutput::~OpenAlOutput() {
    // Playing and idle sources are deleted together, before the buffers, because OpenAL refuses to
    // delete a buffer still attached to a source.
    for (auto& [id, source] : sources_) idle_.push_back(source);
    if (!idle_.empty()) alDeleteSources(static_cast<ALsizei>(idle_.size()), idle_.data());
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    // A context must not be current when it is destroyed, and the device closes last.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

unsigned OpenAlOutput::buffer(const SoundClip& clip) {
    // Clips are known by address, so a clip must stay alive and unchanged while this output
    // exists.
    if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
    std::vector<short> pcm(clip.samples.size());
    // Clamping keeps loud samples within a short: 0.5 becomes 16384, and 1.2 becomes 32767 instead
    // of overflowing.
    std::transform(clip.samples.begin(), clip.samples.end(), pcm.begin(),
                   [](float s) { return static_cast<short>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)); });
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(short)), clip.sampleRate);
    buffers_.emplace(&clip, b);
    return b;
}

void OpenAlOutput::start(VoiceId id, const SoundClip& clip, const VoiceSettings& settings, double offset) {
    if (clip.samples.empty()) return;
    ALuint source = 0;
    if (!idle_.empty()) {
        source = idle_.back();
        idle_.pop_back();
    } else {
        // Clears any older error, so the check below sees only alGenSources().
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return;  // out of voices: this one goes unheard
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer(clip)));
    applySettings(source, settings);
    alSourcef(source, AL_SEC_OFFSET, static_cast<float>(offset));
    alSourcePlay(source);
    sources_[id] = source;
}

void OpenAlOutput::update(VoiceId id, const VoiceSettings& settings) {
    if (auto it = sources_.find(id); it != sources_.end()) applySettings(it->second, settings);
}

void OpenAlOutput::stop(VoiceId id) {
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    // The source must stop before its buffer can be detached.
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
    idle_.push_back(it->second);
    sources_.erase(it);
}

void OpenAlOutput::setPaused(VoiceId id, bool paused) {
    if (auto it = sources_.find(id); it != sources_.end()) {
        // alSourcePlay() on a paused source carries on from where it paused.
        if (paused) alSourcePause(it->second);
        else alSourcePlay(it->second);
    }
}

void OpenAlOutput::setListener(Vec3 position, Quat rotation, float volume) {
    float p[3];
    toAl(position, p);
    alListenerfv(AL_POSITION, p);
    float orientation[6];
    toAl(rotation * Vec3::forward(), orientation);
    toAl(rotation * Vec3::up(), orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlOutput::render(short* out, int frames) {
    // Only a loopback device can be rendered. The caller's array needs two shorts per frame, so
    // 480 frames take 960.
    if (!loopback_) return;
    static auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    renderSamples(device_, out, frames);
}

}  // namespace eng
