#pragma once
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/core/transform.h"

namespace eng {
class Collider;
class ParticleSystem;
}

namespace rotline {

// A live trigger volume (a fire, a blade) that burns `damage` per second into whatever
// stays inside it, as "Damage" sent upwards from the one touching. Flesh bleeds, the
// rest catches fire: the particles under `bloodparticles` or `particles` run meanwhile.
class triggerdamage : public eng::Component {
public:
    float damage = 5;
    eng::Ref<eng::Transform> particles;
    eng::Ref<eng::Transform> bloodparticles;
    eng::SoundRef impactsound;
    eng::Ref<eng::AudioSource> myAudioSource;
    bool setOn = false;

    static constexpr float kEmission = 10;

    void onStart() override;
    void onFrame() override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    static void describe(eng::Describe<triggerdamage>& d) {
        d.field("damage", &triggerdamage::damage)
            .field("particles", &triggerdamage::particles)
            .field("bloodparticles", &triggerdamage::bloodparticles)
            .field("impactsound", &triggerdamage::impactsound)
            .field("myAudioSource", &triggerdamage::myAudioSource)
            .field("setOn", &triggerdamage::setOn);
    }

private:
    using Emitters = std::vector<eng::Ref<eng::ParticleSystem>>;

    void quiet();
    static void setEmission(const Emitters& emitters, float rate);

    // Gathered at start: a switched-off blade quiets them every frame.
    Emitters fire_;
    Emitters blood_;
};

// On a particle system whose particles collide: each object a particle hits takes 5.
class flamedamage : public eng::Component {
public:
    static constexpr float kDamage = 5;

    void onParticleHit(eng::SceneObject& hit) override;

    static void describe(eng::Describe<flamedamage>&) {}
};

}  // namespace rotline
