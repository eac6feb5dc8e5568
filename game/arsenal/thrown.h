#pragma once
#include "engine/core/describe.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/templates.h"

namespace eng {
struct Contact;
}

namespace rotline {

// Fired from the bow and the crossbow: pushed forward every frame until it hits, then stuck
// in what it hit, which takes `damage`. One that never hits anything is gone after
// kFlightLimit seconds, so arrows shot into the sky do not pile up.
class arrow : public eng::Component {
public:
    float speed = 100;
    float damage = 50;

    static constexpr float kFlightLimit = 10;

    void onStart() override;
    void onFrame() override;
    void onContact(const eng::Contact& contact) override;

    static void describe(eng::Describe<arrow>& d) { d.field("speed", &arrow::speed).field("damage", &arrow::damage); }

private:
    eng::Sequence flightLimit();

    eng::Ref<eng::Rigidbody> body_;
    bool stuck_ = false;
};

// The thrown bottle: it breaks on the first thing it touches, leaving its fire (upright)
// and its shards. One that touches nothing is gone after kFlightLimit seconds.
class molotovcocktail : public eng::Component {
public:
    eng::TemplateRef explosion;
    float waitTime = 2;
    float hitpoints = 50;
    eng::TemplateRef brokenmodel;

    static constexpr float kFlightLimit = 10;

    void onStart() override;
    void onContact(const eng::Contact& contact) override;
    void Damage(float damage) { hitpoints -= damage; }
    void explode();

    static void describe(eng::Describe<molotovcocktail>& d) {
        d.field("explosion", &molotovcocktail::explosion)
            .field("waitTime", &molotovcocktail::waitTime)
            .field("hitpoints", &molotovcocktail::hitpoints)
            .field("brokenmodel", &molotovcocktail::brokenmodel)
            .op("Damage", &molotovcocktail::Damage)
            .op("explode", &molotovcocktail::explode);
    }

private:
    eng::Sequence flightLimit();

    bool broken_ = false;
};

// A placed charge: `waitdetonate` seconds after its detonation it explodes and is gone.
// Detonating it again meanwhile changes nothing: it explodes once.
class remotebomb : public eng::Component {
public:
    float waitdetonate = 0.8f;
    eng::TemplateRef explosion;

    void detonate() { startSequence(detonation()); }

    static void describe(eng::Describe<remotebomb>& d) {
        d.field("waitdetonate", &remotebomb::waitdetonate)
            .field("explosion", &remotebomb::explosion)
            .op("detonate", &remotebomb::detonate);
    }

private:
    eng::Sequence detonation();

    bool exploded_ = false;
};

}  // namespace rotline
