#include "game/arsenal/breakables.h"

#include <algorithm>
#include <bit>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"

namespace rotline {
namespace {

constexpr float kUpwards = 3;

// Each loose body with a collider within `radius` gets one push, however many of its
// colliders are in reach.
void pushAround(eng::Vec3 centre, float radius, float power) {
    std::vector<eng::Rigidbody*> pushed;
    for (eng::Collider* collider : eng::Physics::overlapSphere(centre, radius)) {
        eng::Rigidbody* body = collider->attachedRigidbody();
        if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
        pushed.push_back(body);
        body->addExplosionForce(power, centre, radius, kUpwards);
    }
}

// The object gives way to `wreck`, standing where it stood.
void replaceBy(eng::Component& self, const eng::TemplateRef& wreck) {
    const eng::Transform& t = self.transform();
    eng::instantiate(wreck, t.position(), t.rotation());
    eng::World::current().destroy(self.object());
}

}  // namespace

void crate::onFrame() {
    if (hitpoints > 0) return;
    replaceBy(*this, spawnobject);
    pushAround(transform().position(), radius, power);
}

void explosive::onFrame() {
    if (hitpoints > 0) return;
    replaceBy(*this, spawnobject);
    eng::instantiate(explosion, transform().position(), eng::Quat::identity());
    pushAround(transform().position(), radius, power);
}

void breakablelight::onFrame() {
    if (hitpoints > 0) return;
    replaceBy(*this, brokenobject);
}

void shell::onStart() { eng::World::current().destroy(object(), waitTime); }

// Any entry may ring, the last one included: a case's clink is too short to tire of.
void shell::onContact(const eng::Contact&) {
    if (!shellsounds.empty() && !myAudioSource->isPlaying()) {
        const auto pick = eng::Random::current().range(0, static_cast<int>(shellsounds.size()));
        myAudioSource->clip = shellsounds.at(static_cast<std::size_t>(pick));
        myAudioSource->play();
    }
    // Landed, it leaves the layer it flew on for the lowest one the mask names.
    if (desiredmask.value != 0) object().layer = std::countr_zero(desiredmask.value);
}

}  // namespace rotline
