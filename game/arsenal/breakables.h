#pragma once
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/templates.h"

namespace eng {
struct Contact;
}

namespace rotline {

// A crate that shots wear down: at 0 hit points it gives way to its broken pieces and
// shoves the loose bodies around it.
class crate : public eng::Component {
public:
    float hitpoints = 100;
    eng::TemplateRef spawnobject;
    float radius = 3;
    float power = 100;

    void onFrame() override;
    void Damage(float damage) { hitpoints -= damage; }

    static void describe(eng::Describe<crate>& d) {
        d.field("hitpoints", &crate::hitpoints)
            .field("spawnobject", &crate::spawnobject)
            .field("radius", &crate::radius)
            .field("power", &crate::power)
            .op("Damage", &crate::Damage);
    }
};

// A barrel that breaks like a crate and goes off: its wreck, then an explosion.
class explosive : public eng::Component {
public:
    float hitpoints = 100;
    eng::TemplateRef spawnobject;
    eng::TemplateRef explosion;
    float radius = 3;
    float power = 100;

    void onFrame() override;
    void Damage(float damage) { hitpoints -= damage; }

    static void describe(eng::Describe<explosive>& d) {
        d.field("hitpoints", &explosive::hitpoints)
            .field("spawnobject", &explosive::spawnobject)
            .field("explosion", &explosive::explosion)
            .field("radius", &explosive::radius)
            .field("power", &explosive::power)
            .op("Damage", &explosive::Damage);
    }
};

// A lamp that a shot puts out: the broken lamp, dark, takes its place.
class breakablelight : public eng::Component {
public:
    float hitpoints = 50;
    eng::TemplateRef brokenobject;

    void onFrame() override;
    void Damage(float damage) { hitpoints -= damage; }

    static void describe(eng::Describe<breakablelight>& d) {
        d.field("hitpoints", &breakablelight::hitpoints)
            .field("brokenobject", &breakablelight::brokenobject)
            .op("Damage", &breakablelight::Damage);
    }
};

// A spent case thrown out of a firearm: it rings on what it lands on and is gone after
// `waitTime`.
class shell : public eng::Component {
public:
    float waitTime = 2;
    eng::Ref<eng::AudioSource> myAudioSource;
    std::vector<eng::SoundRef> shellsounds;
    eng::LayerMask desiredmask;

    void onStart() override;
    void onContact(const eng::Contact& contact) override;

    static void describe(eng::Describe<shell>& d) {
        d.field("waitTime", &shell::waitTime)
            .field("myAudioSource", &shell::myAudioSource)
            .field("shellsounds", &shell::shellsounds)
            .field("desiredmask", &shell::desiredmask);
    }
};

}  // namespace rotline
