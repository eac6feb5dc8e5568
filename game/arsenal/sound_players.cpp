/*
 * Plays random clips from a set without immediate repeats, on contact or at start.
 */
#include "game/arsenal/sound_players.h"

#include <utility>

#include "engine/core/random.h"
#include "engine/physics/contact.h"

namespace rotline {

eng::SoundRef takeWithoutRepeat(std::vector<eng::SoundRef>& clips) {
    if (clips.size() < 2) return clips.empty() ? eng::SoundRef{} : clips.front();
    const auto pick = static_cast<std::size_t>(eng::Random::current().range(1, static_cast<int>(clips.size())));
    // The swap is the memory, so the caller's list is reordered: from A, B, C a pick of 2 gives C,
    // B, A. C plays and A can be picked again; two clips simply alternate.
    std::swap(clips[0], clips[pick]);
    return clips[0];
}

void playWithoutRepeat(eng::AudioSource& source, std::vector<eng::SoundRef>& clips) {
    source.clip = takeWithoutRepeat(clips);
    source.pitch = 0.9f + 0.1f * eng::Random::current().value();
    source.playOneShot(source.clip);
}

void ImpactAudio::onContact(const eng::Contact& contact) {
    // A contact at exactly kLeastSpeed stays silent, and a knock still sounding is not overlapped.
    if (contact.relativeVelocity.length() > kLeastSpeed && !myaudio->isPlaying()) playWithoutRepeat(*myaudio, impactSounds);
}

void footsounds::onContact(const eng::Contact&) {
    if (!myaudio->isPlaying()) playWithoutRepeat(*myaudio, Sounds);
}

void playrandomsound::onStart() {
    myaudio = getComponent<eng::AudioSource>();
    playWithoutRepeat(*myaudio, Sounds);
}

}  // namespace rotline
