#pragma once
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/scene/templates.h"

namespace rotline {

class weaponselector;

// The grenade thrower in the weapon rig: spends a grenade, plays the throw and lets a
// grenade body go `ejectdelay` seconds later.
class throwgrenade : public eng::Component {
public:
    float throwforce = 200;
    float ejectdelay = 1;
    float lastLaunch = 0;
    eng::TemplateRef projectile;
    eng::SoundRef throwSound;
    eng::Ref<eng::AudioSource> myAudioSource;
    eng::Ref<eng::SceneObject> player;
    eng::Ref<weaponselector> inventory;
    eng::Ref<eng::Animation> myanimation;
    static eng::Ref<throwgrenade> instance;

    void onCreate() override;
    void throwstuff();
    void OnAgain();

    static void describe(eng::Describe<throwgrenade>& d);

private:
    eng::Sequence release(float delay);
};

}  // namespace rotline
