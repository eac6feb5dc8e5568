// The chase on our engine: components, services and the frame loop the game uses.
#include <cmath>

#include "bench/nav_chase.h"
#include "engine/core/detail_focus.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"

namespace bench {

namespace {

const ChaseScene& scene() { return ChaseScene::get(); }

// It looks the way it runs, as a player does.
struct CirclingPlayer : eng::Component {
    // When set, each frame also hands DetailFocus the eye point and the direction of travel.
    bool detail = false;
    void onFrame() override {
        auto frame = static_cast<int>(eng::Time::frameCount());
        // The position follows from the frame number alone, nothing is accumulated, so a given
        // frame always puts the player at the same spot.
        eng::Vec3 at = scene().player(frame);
        transform().setPosition(at);
        // The eye height of 1.6 equals the default bodyCentre + eyeAboveCentre (0.9 + 0.7) that
        // Chaser uses. The direction is the step to the next frame's position, so its length is
        // one frame's travel, not 1.
        if (detail)
            eng::World::current().service<eng::DetailFocus>().set(at + eng::Vec3{0, 1.6f, 0}, scene().player(frame + 1) - at);
    }
};

// Steers its agent at the player on a fixed frame rhythm and, on a separate timer, tests whether
// the player can be seen. The two don't depend on each other: an agent keeps chasing while sees is
// false.
struct Chaser : eng::Component {
    eng::Ref<eng::NavMeshAgent> agent;
    eng::Ref<eng::SceneObject> player;
    int index = 0;
    float interval = 1;
    // Starting at 0 makes the first frame a sight check for every chaser; after that their
    // differing intervals spread the checks out.
    double nextSight = 0;
    bool sees = false;

    void onFrame() override {
        auto frame = static_cast<int>(eng::Time::frameCount());
        // With the defaults, 0.5 s over 1/60 s gives 30 frames. The result is used as a divisor
        // below, so dt must be small enough for it to round to at least 1.
        int period = static_cast<int>(std::lround(scene().retargetSeconds / scene().dt));
        // Adding the index staggers the path requests: with a period of 30, agent 0 retargets on
        // frame 30 and agent 1 on frame 29, so 800 agents cost about 27 requests a frame instead
        // of 800 at once.
        if ((frame + index) % period == 0) agent->setDestination(player->transform().position());
        if (eng::Time::time() < nextSight) return;
        nextSight = eng::Time::time() + interval;
        eng::Vec3 eye = transform().position() + eng::Vec3{0, scene().bodyCentre + scene().eyeAboveCentre, 0};
        // Cleared first, so a player outside the sight radius counts as unseen.
        sees = false;
        for (eng::Collider* c : eng::Physics::overlapSphere(eye, scene().sightRadius, eng::LayerMask::of(kPlayerLayer))) {
            if (&c->object() != player.get()) continue;
            eng::Vec3 aim = c->transform().position() + eng::Vec3{0, scene().bodyCentre + scene().aimAboveCentre, 0};
            eng::RaycastHit hit;
            // Only level and obstacle layers can block the line, so neither other agents nor the
            // player's own capsule hides the player.
            sees = !eng::Physics::linecast(eye, aim, hit, {(1u << kLevelLayer) | (1u << kObstacleLayer)});
        }
    }
};

eng::SceneObject& capsuleBody(eng::World& world, const std::string& name, int layer) {
    eng::SceneObject& o = world.createObject(name);
    o.layer = layer;
    auto& capsule = o.addComponent<eng::CapsuleCollider>();
    capsule.center = {0, scene().bodyCentre, 0};
    // The height includes both round caps: 1.0 + 2 * 0.4 = 1.8 by default. With the centre at 0.9
    // the capsule's bottom rests at the object's origin.
    capsule.setSize(scene().bodyRadius, scene().bodyCylinder + 2 * scene().bodyRadius);
    // Kinematic, because transforms and the agent move these bodies, not forces.
    o.addComponent<eng::Rigidbody>().isKinematic = true;
    return o;
}

}  // namespace

struct OurChase::Impl {
    eng::World world;
    Impl(int agents, bool detail) {
        world.clock().setDeterministic(scene().dt);
        // The fixed step equals the frame step, so physics advances at the same rate as the
        // frames.
        world.clock().setFixedDeltaTime(scene().dt);
        eng::PhysicsWorld& physics = world.service<eng::PhysicsWorld>();
        world.service<eng::Navigation>();
        // The bodies only need to be found: they collide with nothing.
        for (int layer = 0; layer < eng::kLayerCount; ++layer) {
            physics.setLayerCollision(kAgentLayer, layer, false);
            physics.setLayerCollision(kPlayerLayer, layer, false);
        }
        world.addScene(std::make_unique<eng::Scene>("Chase"));
        // Must come before the agents: their spawn points are snapped to the navmesh of this
        // level.
        buildLevel();
        eng::SceneObject& player = capsuleBody(world, "Player", kPlayerLayer);
        player.addComponent<CirclingPlayer>().detail = detail;
        player.transform().setPosition(scene().player(0));
        auto plan = planAgents(scene(), agents);
        for (int i = 0; i < agents; ++i) {
            eng::NavMeshHit hit;
            eng::NavMesh::samplePosition(plan[i].spawn, hit, 10);
            eng::SceneObject& o = capsuleBody(world, "Zombie", kAgentLayer);
            // Kept inactive until the agent's limits and the chaser's references are filled in, so
            // neither component starts on default values.
            o.setActive(false);
            o.transform().setPosition(hit.position);
            auto& agent = o.addComponent<eng::NavMeshAgent>();
            agent.radius = scene().agentRadius;
            agent.height = scene().agentHeight;
            agent.speed = scene().maxSpeed;
            agent.acceleration = scene().maxAcceleration;
            auto& chaser = o.addComponent<Chaser>();
            chaser.agent = &agent;
            chaser.player = &player;
            chaser.index = i;
            chaser.interval = plan[i].sightInterval;
            o.setActive(true);
        }
    }
    void buildLevel() {
        eng::SceneObject& level = world.createObject("Level");
        // Inactive while it is assembled, so the surface comes alive only with its boxes, settings
        // and obstacle mask in place.
        level.setActive(false);
        auto box = [&](const char* name, eng::Vec3 at, eng::Vec3 size, int layer) {
            eng::SceneObject& o = world.createObject(name, &level.transform());
            o.layer = layer;
            o.transform().setPosition(at);
            o.addComponent<eng::BoxCollider>().size = size;
        };
        // Centred half a metre down and 1 thick, so the walkable top lies at y = 0, where the
        // boxes stand too.
        box("Floor", {0, -0.5f, 0}, {scene().floorSize, 1, scene().floorSize}, kLevelLayer);
        for (const ChaseBox& b : scene().boxes)
            box("Box", {b.x, b.height / 2, b.z}, {2 * b.halfX, b.height, 2 * b.halfZ}, kObstacleLayer);
        auto& surface = level.addComponent<eng::NavMeshSurface>();
        // Assigns only the base part of the surface, the build settings; the surface's own members
        // stay as they are.
        static_cast<eng::NavBuildSettings&>(surface) = scene().navmesh;
        surface.obstacleLayers = eng::LayerMask::of(kObstacleLayer);
        level.setActive(true);
    }
};

OurChase::OurChase(int agents, bool detail) : impl_(std::make_unique<Impl>(agents, detail)) {}
// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
OurChase::~OurChase() = default;

void OurChase::frame() { impl_->world.step(); }

int OurChase::castRays(int count) {
    int hits = 0;
    eng::PhysicsWorld& physics = impl_->world.service<eng::PhysicsWorld>();
    eng::RaycastHit hit;
    // Each ray reaches at most 50 units and adds 1 on a hit; the hit details are overwritten by
    // the next ray.
    for (const ChaseRay& r : chaseRays(count)) hits += physics.raycast(r.from, r.direction, hit, 50);
    return hits;
}

}  // namespace bench
