/*
 * Keeps a list of particles that spawn at the object's position, age, move and die. Each frame
 * step() emits what the rate owes, advances every particle, drops the expired ones and then
 * reports hits to the object's components. Starting can add a one-time burst, which goes through
 * the same emit() and so obeys the same cap.
 */
#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/world.h"

namespace eng {

void ParticleSystem::onStart() {
    if (playOnAwake) play();
    if (burst > 0) emit(burst);
}

void ParticleSystem::emit(int count) {
    Random& random = Random::current();
    Vec3 origin = transform().position();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec3 tilt{random.range(-spread, spread), random.range(-spread, spread), 0};
        Vec3 direction = transform().rotation() * (Quat::euler(tilt) * Vec3::forward());
        particles_.push_back({origin, direction * speed, 0, lifetime, size});
    }
}

Color ParticleSystem::colorAt(const Particle& p) const {
    // A lifetime of zero or less gives endColor outright, avoiding a division by zero.
    float t = p.lifetime > 0 ? clamp01(p.age / p.lifetime) : 1;
    return {lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t), lerp(startColor.b, endColor.b, t),
            lerp(startColor.a, endColor.a, t)};
}

void ParticleSystem::onFrame() { step(Time::deltaTime()); }

void ParticleSystem::step(float dt) {
    if (playing_) {
        // At 10 per second and a 0.25 s step, 2.5 are owed: 2 are emitted and 0.5 carries over.
        // Particles refused by the maxParticles cap are not owed again.
        owed_ += emissionRate * dt;
        int due = static_cast<int>(owed_);
        owed_ -= static_cast<float>(due);
        emit(due);
    }
    // Hits are only gathered in the loop and reported after it, so a hook that emits or clears
    // cannot disturb the iteration over particles_.
    std::vector<Ref<SceneObject>> hits;
    World* world = collision ? object().world() : nullptr;
    const ParticleCollision* service = world ? world->findService<ParticleCollision>() : nullptr;
    const ParticleCollision::SegmentQuery* collisionQuery =
        service && service->collisionQuery ? &service->collisionQuery : nullptr;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= 9.81f * gravity * dt;
        Vec3 next = p.position + p.velocity * dt;
        if (collisionQuery)
            if (SceneObject* hit = (*collisionQuery)(p.position, next)) {
                hits.push_back(hit);
                p.age = p.lifetime;  // dies where it hit
            }
        p.position = next;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (hits.empty()) return;
    // A hook may add or remove components; report to the ones here now.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object().components()) receivers.emplace_back(c.get());
    for (const Ref<SceneObject>& hit : hits)
        for (const Ref<Component>& c : receivers)
            if (hit && c) guard(c.get(), "onParticleHit", [&] { c->onParticleHit(*hit); });
}

}  // namespace eng
