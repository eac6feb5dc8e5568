#pragma once
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"

namespace eng {
struct Contact;
}

namespace rotline {

// The next clip of a set that never plays the same one twice running: entry 0 holds
// the one played last and is never picked. A set of one plays its only clip; an empty
// set gives an empty clip.
eng::SoundRef takeWithoutRepeat(std::vector<eng::SoundRef>& clips);

// Plays the next clip of `clips` once on `source`, at a pitch a little off each time.
void playWithoutRepeat(eng::AudioSource& source, std::vector<eng::SoundRef>& clips);

// A body that knocks when it lands or bumps into something hard enough.
class ImpactAudio : public eng::Component {
public:
    eng::Ref<eng::AudioSource> myaudio;
    std::vector<eng::SoundRef> impactSounds;

    static constexpr float kLeastSpeed = 2;

    void onCreate() override { myaudio = getComponent<eng::AudioSource>(); }
    void onContact(const eng::Contact& contact) override;

    static void describe(eng::Describe<ImpactAudio>& d) {
        d.field("myaudio", &ImpactAudio::myaudio).field("impactSounds", &ImpactAudio::impactSounds);
    }
};

// A step at every touch, unless the last one still sounds.
class footsounds : public eng::Component {
public:
    eng::Ref<eng::AudioSource> myaudio;
    std::vector<eng::SoundRef> Sounds;

    void onStart() override { myaudio = getComponent<eng::AudioSource>(); }
    void onContact(const eng::Contact& contact) override;

    static void describe(eng::Describe<footsounds>& d) {
        d.field("myaudio", &footsounds::myaudio).field("Sounds", &footsounds::Sounds);
    }
};

// One clip of its set when the object starts: a groan, a crash, a burst of glass.
class playrandomsound : public eng::Component {
public:
    eng::Ref<eng::AudioSource> myaudio;
    std::vector<eng::SoundRef> Sounds;

    void onStart() override;

    static void describe(eng::Describe<playrandomsound>& d) {
        d.field("myaudio", &playrandomsound::myaudio).field("Sounds", &playrandomsound::Sounds);
    }
};

}  // namespace rotline
