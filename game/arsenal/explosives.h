#pragma once
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/templates.h"

namespace rotline {

// An explosion object: a random bang, and every "Enemy" within `radius` loses its
// whole health in the first frame. It removes itself after `waitTime`.
class explosionForce : public eng::Component {
public:
    float radius = 5;
    float power = 200;
    float waitTime = 5;
    float damage = 150;
    eng::Ref<eng::AudioSource> myaudio;
    std::vector<eng::SoundRef> explodeSounds;
    eng::Vec3 myrotation;

    void onStart() override;

    static void describe(eng::Describe<explosionForce>& d) {
        d.field("radius", &explosionForce::radius)
            .field("power", &explosionForce::power)
            .field("waitTime", &explosionForce::waitTime)
            .field("damage", &explosionForce::damage)
            .field("myaudio", &explosionForce::myaudio)
            .field("explodeSounds", &explosionForce::explodeSounds)
            .field("myrotation", &explosionForce::myrotation);
    }

private:
    void killAround() const;
    void playBang();
};

// A thrown grenade body: explodes when its fuse runs out.
class grenade : public eng::Component {
public:
    eng::TemplateRef explosion;
    float waitTime = 2;
    float hitpoints = 50;

    void onStart() override;
    void Damage(float damage);
    void update();

    static void describe(eng::Describe<grenade>& d) {
        d.field("explosion", &grenade::explosion)
            .field("waitTime", &grenade::waitTime)
            .field("hitpoints", &grenade::hitpoints)
            .op("Damage", &grenade::Damage)
            .op("update", &grenade::update);
    }

private:
    eng::Sequence fuse();
    void explode();
};

// A fired projectile pushed forward every frame; it explodes where it first touches something.
class rocket : public eng::Component {
public:
    float speed = 100;
    eng::TemplateRef explosion;
    float waitTime = 5;

    void onStart() override;
    void onFrame() override;
    void onContact(const eng::Contact& contact) override;

    static void describe(eng::Describe<rocket>& d) {
        d.field("speed", &rocket::speed).field("explosion", &rocket::explosion).field("waitTime", &rocket::waitTime);
    }

private:
    eng::Ref<eng::Rigidbody> body_;
    bool exploded_ = false;
};

}  // namespace rotline
