/*
 * Runs particle systems through the world's fixed frames of 0.02 s and checks births, limits,
 * motion, colour and collisions by counting what is left alive. Settings are changed after the
 * component is added but before the first frame, which is when playOnAwake and burst take effect.
 * Hits are observed through a component on the emitter's own object.
 */
#include <gtest/gtest.h>

#include "engine/physics/primitive_colliders.h"
#include "engine/render/particle_system.h"
#include "support/test_world.h"

namespace {

struct HitRecorder : eng::Component {
    std::vector<std::string> hits;
    void onParticleHit(eng::SceneObject& other) override { hits.push_back(other.name); }
};

// Members are built in the order they are declared: the world has to come first, since the emitter
// and its system are references into it.
struct Particles : ::testing::Test {
    testing_support::TestWorld t;
    eng::SceneObject& emitter = t.object("Emitter");
    eng::ParticleSystem& system = emitter.addComponent<eng::ParticleSystem>();
};

}  // namespace

TEST_F(Particles, EmitAtTheirRateWhilePlayingAndDieAtTheEndOfTheirLife) {
    system.emissionRate = 50;
    system.lifetime = 0.5f;
    t.run(0.2);  // 10 frames of 0.02 s: one particle a frame
    EXPECT_EQ(system.particles().size(), 10u);
    t.run(1);
    // 50 a second living 0.5 s makes 25; the margin of one allows for births and deaths falling on
    // the same frame.
    EXPECT_NEAR(static_cast<double>(system.particles().size()), 25, 1);  // as many born as die: half a second's worth
    system.stop();
    // Longer than the 0.5 s lifetime, so even a particle born just before the stop is gone.
    t.run(0.6);
    EXPECT_TRUE(system.particles().empty());
}

TEST_F(Particles, EmitABurstAtOnceUpToTheirLimit) {
    system.playOnAwake = false;
    system.maxParticles = 30;
    system.burst = 12;  // the puff an effect gives when it appears
    t.frames(1);
    EXPECT_EQ(system.particles().size(), 12u);
    // The 12 of the burst leave room for 18, so this call is cut short and the next adds none.
    system.emit(20);
    system.emit(20);
    EXPECT_EQ(system.particles().size(), 30u);
    t.frames(1);
    EXPECT_EQ(system.particles().size(), 30u);  // not playing: nothing new
}

TEST_F(Particles, FlyForwardFallWithGravityAndFadeOverTheirLife) {
    system.playOnAwake = false;
    system.spread = 0;
    system.speed = 2;
    system.gravity = 1;
    system.lifetime = 2;
    system.startColor = {1, 1, 1, 1};
    system.endColor = {1, 0, 0, 0};
    t.frames(1);
    system.emit(1);
    t.run(1);
    // The particle is 1 s into a life of 2 s: at 2 m/s it has flown 2 m, gravity has brought its
    // fall to about 9.8 m/s, and its colour is halfway, with green and alpha both going from 1 to
    // 0.
    const eng::Particle& p = system.particles().front();
    EXPECT_NEAR(p.position.z, 2, 0.05);
    EXPECT_LT(p.velocity.y, -9);
    eng::Color c = system.colorAt(p);
    EXPECT_NEAR(c.g, 0.5f, 0.02);
    EXPECT_NEAR(c.a, 0.5f, 0.02);
}

TEST_F(Particles, ThatHitTheWorldDieThereAndTellTheirComponents) {
    auto& recorder = emitter.addComponent<HitRecorder>();
    auto& wall = t.object("Wall");
    // Replaces the world's collision query, so no collider is needed. It is given the stretch a
    // particle covers in a step, here 0.1 m, and the wall is hit on the step that crosses z = 1.
    t.world().service<eng::ParticleCollision>().collisionQuery = [&](eng::Vec3 from, eng::Vec3 to) -> eng::SceneObject* {
        return from.z < 1 && to.z >= 1 ? &wall : nullptr;  // a wall one metre ahead
    };
    system.playOnAwake = false;
    system.spread = 0;
    system.speed = 5;
    system.collision = true;
    t.frames(1);
    system.emit(3);
    // Time for 1.5 m of flight, past the wall at 1 m.
    t.run(0.3);
    EXPECT_EQ(recorder.hits, (std::vector<std::string>{"Wall", "Wall", "Wall"}));
    EXPECT_TRUE(system.particles().empty());

    system.collision = false;
    system.emit(1);
    t.run(0.3);
    EXPECT_EQ(recorder.hits.size(), 3u);  // passes through with collision off
}

// Leaves the collision query as the world sets it up, so the hits must come from the BoxCollider.
// At 5 m/s the burst reaches the wall, 1.5 m ahead, in about 0.3 s of the half second.
TEST(ParticlesInTheGame, StopAtTheLevelsColliders) {
    testing_support::TestWorld t;
    eng::SceneObject& wall = t.object("Wall");
    wall.transform().setPosition({0, 0, 1.5f});
    wall.addComponent<eng::BoxCollider>().setSize({4, 4, 0.2f});
    eng::SceneObject& emitter = t.object("Emitter");
    auto& recorder = emitter.addComponent<HitRecorder>();
    auto& system = emitter.addComponent<eng::ParticleSystem>();
    system.playOnAwake = false;
    system.spread = 0;
    system.speed = 5;
    system.collision = true;
    system.burst = 2;
    t.run(0.5);
    EXPECT_EQ(recorder.hits, (std::vector<std::string>{"Wall", "Wall"}));
}
