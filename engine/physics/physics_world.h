#pragma once
// The Bullet world of the running game: every collider, body and character controller
// of the loaded scenes, 32 layers with a collision matrix, the queries, and the contact
// hooks delivered after each fixed step.
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/contact.h"
#include "engine/physics/layer_mask.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btCollisionShape;

namespace eng {

class Collider;
class Rigidbody;

class PhysicsWorld : public Service {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    static PhysicsWorld& current();

    void setGravity(Vec3 gravity);
    Vec3 gravity() const { return gravity_; }
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // First hit along the ray.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::all()) const;
    bool linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask = LayerMask::all()) const;
    // As raycast, but a solid collider that holds the origin is met at once, at distance 0
    // (a ray does not see a shape it starts inside): a shot from a muzzle pressed into a body.
    bool raycastFromWithin(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                           LayerMask mask = LayerMask::all()) const;
    // Every collider whose bounds reach into the sphere, in no particular order.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, LayerMask mask = LayerMask::all()) const;
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                    LayerMask mask = LayerMask::all()) const;

    void physicsStep(float dt) override;
    // The bodies and colliders in Bullet's world: what every step's broadphase works through.
    int objectCount() const;

    // For the physics components.
    btDiscreteDynamicsWorld& bullet() { return *bullet_; }
    void add(btCollisionObject& object, int layer);
    void remove(btCollisionObject& object);
    void track(Collider& collider);
    void untrack(Collider& collider);
    void track(Rigidbody& body);
    void untrack(Rigidbody& body);
    // After a body joined or left Bullet's world.
    void refile(Rigidbody& body);
    static Collider* colliderOf(const btCollisionObject& object, int childIndex);
    std::uint32_t maskOf(int layer) const { return matrix_[static_cast<std::size_t>(layer & 31)]; }

private:
    struct Bullet;
    struct Pair {
        Ref<Collider> a, b;
        bool trigger;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    void syncIn();
    void syncOut();
    void refreshFilters();
    void dispatchContacts();
    bool fillHit(const btCollisionObject& object, int childIndex, Vec3 point, Vec3 normal, float distance, RaycastHit& hit) const;

    std::unique_ptr<Bullet> impl_;
    btDiscreteDynamicsWorld* bullet_ = nullptr;
    Vec3 gravity_{0, -9.81f, 0};
    std::array<std::uint32_t, 32> matrix_;
    std::array<std::vector<btCollisionObject*>, 32> inLayer_;  // what Bullet's world holds, by layer
    std::vector<Collider*> colliders_;                         // standing alone
    std::vector<Rigidbody*> bodies_;                           // in Bullet's world
    std::vector<Rigidbody*> waiting_;                          // kinematic and shapeless: out of it until let go or given a shape
    std::map<PairKey, Pair> touching_;
};

// The game's view of the running world's physics.
struct Physics {
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = PhysicsWorld::kInfinity,
                        LayerMask mask = LayerMask::all());
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = PhysicsWorld::kInfinity,
                        LayerMask mask = LayerMask::all());
    static bool linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask = LayerMask::all());
    static bool raycastFromWithin(Vec3 origin, Vec3 direction, RaycastHit& hit,
                                  float maxDistance = PhysicsWorld::kInfinity, LayerMask mask = LayerMask::all());
    static std::vector<Collider*> overlapSphere(Vec3 centre, float radius, LayerMask mask = LayerMask::all());
    static bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = PhysicsWorld::kInfinity, LayerMask mask = LayerMask::all());
};

}  // namespace eng
