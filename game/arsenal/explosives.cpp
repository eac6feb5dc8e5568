#include "game/arsenal/explosives.h"

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/instantiate.h"
#include "game/arsenal/range_target.h"
#include "game/arsenal/sound_players.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_take_damage.h"

namespace rotline {
namespace {

// The pulser's own blast kills without setting anyone alight.
constexpr const char* kNoFireBlast = "pulserblast(Clone)";

}  // namespace

void explosionForce::onStart() {
    transform().setEulerAngles(myrotation);
    myaudio = getComponent<eng::AudioSource>();
    eng::World::current().destroy(object(), waitTime);
    // Killing first: a blast without its audio source still kills.
    killAround();
    playBang();
}

void explosionForce::playBang() {
    if (explodeSounds.empty()) return;
    myaudio->clip = takeWithoutRepeat(explodeSounds);
    myaudio->pitch = 0.9f + 0.1f * eng::Random::current().value();
    myaudio->play();
}

// The damage is the enemy's own health, so one blast takes all of it. A range target in
// reach counts the blast as one strike.
void explosionForce::killAround() const {
    const bool setsAlight = object().name != kNoFireBlast;
    std::vector<RangeTarget*> struck;
    for (eng::Collider* collider : eng::Physics::overlapSphere(transform().position(), radius)) {
        eng::SceneObject& hit = collider->object();
        if (auto* target = hit.getComponentInParent<RangeTarget>();
            target && std::find(struck.begin(), struck.end(), target) == struck.end()) {
            struck.push_back(target);
            target->Damage(target->strikeDamage);
        }
        if (!hit.compareTag("Enemy")) continue;
        auto* receiver = hit.getComponent<Enemy_TakeDamage>();
        auto* health = hit.getComponent<Enemy_Health>();
        if (!receiver || !health) continue;
        if (setsAlight && health->fire) health->fire->setActive(true);
        receiver->ProcessDamage(health->EnemyHealth);
    }
}

void grenade::onStart() { startSequence(fuse()); }

eng::Sequence grenade::fuse() {
    co_await eng::wait(waitTime);
    explode();
}

// Shots lower the hit points, but only this operation acts on them.
void grenade::Damage(float damage) { hitpoints -= damage; }

void grenade::update() {
    if (hitpoints <= 0) explode();
}

void grenade::explode() {
    eng::instantiate(explosion, transform().position(), transform().rotation());
    eng::World::current().destroy(object());
}

void rocket::onStart() {
    body_ = getComponent<eng::Rigidbody>();
    eng::World::current().destroy(object(), waitTime);
}

void rocket::onFrame() { body_->addRelativeForce({0, 0, speed}); }

// Several touches can begin in one step; only the first one explodes.
void rocket::onContact(const eng::Contact&) {
    if (exploded_) return;
    exploded_ = true;
    eng::instantiate(explosion, transform().position(), eng::Quat::identity());
    eng::World::current().destroy(object());
}

}  // namespace rotline
