#pragma once
#include <functional>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/describe.h"
#include "engine/core/enabled_list.h"
#include "engine/core/world.h"

namespace eng {

struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1, size = 0.2f;
};

// The world query particle collision uses: the object hit on the segment from → to, or null.
// The services' wiring installs one over the physics world; without it particles pass through everything.
class ParticleCollision : public Service {
public:
    explicit ParticleCollision(World&) {}

    using SegmentQuery = std::function<SceneObject*(Vec3 from, Vec3 to)>;
    SegmentQuery collisionQuery;
};

// Particles emitted in a cone along the object's forward, at a rate while playing or
// n at once; they fall with gravity, fade from startColor to endColor over their
// life and, with collision on, die where they hit the world, reporting onParticleHit
// to the components of this object.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    float emissionRate = 10;  // per second
    int burst = 0;            // emitted at once when it starts: a puff of dust, a spray of blood
    float lifetime = 1;
    float speed = 3;
    float size = 0.2f;
    float spread = 15;  // half-angle of the cone, degrees
    float gravity = 0;  // times 9.81 m/s² downward
    Color startColor;
    Color endColor{1, 1, 1, 0};
    int maxParticles = 1000;
    bool collision = false;
    TextureRef texture{"soft"};

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    void emit(int count);
    void clear() { particles_.clear(); }
    const std::vector<Particle>& particles() const { return particles_; }
    Color colorAt(const Particle& p) const;

    void onStart() override;
    void onFrame() override;
    void onEnable() override { EnabledList<ParticleSystem>::add(*this); }
    void onDisable() override { EnabledList<ParticleSystem>::remove(*this); }

    static void describe(Describe<ParticleSystem>& d) {
        d.field("playOnAwake", &ParticleSystem::playOnAwake)
            .field("emissionRate", &ParticleSystem::emissionRate)
            .field("burst", &ParticleSystem::burst)
            .field("lifetime", &ParticleSystem::lifetime)
            .field("speed", &ParticleSystem::speed)
            .field("size", &ParticleSystem::size)
            .field("spread", &ParticleSystem::spread)
            .field("gravity", &ParticleSystem::gravity)
            .field("startColor", &ParticleSystem::startColor)
            .field("endColor", &ParticleSystem::endColor)
            .field("maxParticles", &ParticleSystem::maxParticles)
            .field("collision", &ParticleSystem::collision)
            .field("texture", &ParticleSystem::texture)
            .op("Play", &ParticleSystem::play)
            .op("Stop", &ParticleSystem::stop);
    }

private:
    void step(float dt);

    std::vector<Particle> particles_;
    float owed_ = 0;  // fractional particles carried to the next frame
    bool playing_ = false;
};

}  // namespace eng
