/*
 * Runs the Bullet simulation of a world: poses and layers go from the objects into Bullet, Bullet
 * steps, body poses come back, and the contacts become component hooks. A layer is one bit of
 * Bullet's filter group, and a matrix of masks decides which layers meet; queries look at the
 * group bit and not at the matrix. Objects in Bullet are also listed by layer, so they have to
 * enter and leave through add and remove. Each shape's user pointer names its collider, which is
 * how contacts and query hits lead back to game objects.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {
// Bullet keeps contact points for shapes that are near but still apart; a gap of up to this much
// counts as a touch.
constexpr float kTouching = 1e-3f;

bool moves(const btCollisionObject& o) { return !o.isStaticOrKinematicObject(); }
bool isTrigger(const btCollisionObject& o) { return !o.hasContactResponse(); }

// Pairs the solver has nothing to do with are never made: two bodies that nothing
// pushes only matter when one is a trigger, and two static things never.
struct PairFilter : btOverlapFilterCallback {
    // Both sides have to accept the other's layer. After that a kinematic body against a static
    // trigger makes a pair, while the same body against a static solid does not.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto& oa = *static_cast<btCollisionObject*>(a->m_clientObject);
        auto& ob = *static_cast<btCollisionObject*>(b->m_clientObject);
        if (moves(oa) || moves(ob)) return true;
        return (isTrigger(oa) || isTrigger(ob)) && !(oa.isStaticObject() && ob.isStaticObject());
    }
};

// The slot fills the high 32 bits and the generation the low ones: slot 2, generation 5 gives
// 0x0000000200000005. A collider in a reused slot with a new generation therefore does not pass
// for the old one.
std::uint64_t keyOf(const Collider& c) { return (std::uint64_t(c.slot()) << 32) | c.generation(); }

// Queries see every layer in the mask, whatever that layer's own collisions are.
template <class Base>
struct MaskedCallback : Base {
    using Base::Base;
    std::uint32_t mask = ~0u;
    // Replaces Bullet's two-way group and mask test, so the proxy's own collision mask plays no
    // part.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
    }
};

struct ClosestRay : MaskedCallback<btCollisionWorld::ClosestRayResultCallback> {
    using MaskedCallback::MaskedCallback;
    int child = 0;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // On a compound Bullet puts the child's index in the triangle index. On a single mesh the
        // same field is a real triangle number, so the next line resets it to 0. Bullet reports
        // only hits nearer than the last, so child ends up belonging to the closest one.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        if (!r.m_collisionObject->getCollisionShape()->isCompound()) child = 0;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct ClosestSweep : MaskedCallback<btCollisionWorld::ClosestConvexResultCallback> {
    using MaskedCallback::MaskedCallback;
    int child = 0;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // The same child bookkeeping as in ClosestRay, for a swept shape.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        if (!r.m_hitCollisionObject->getCollisionShape()->isCompound()) child = 0;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// The first solid collider a probe at a point touches from inside.
struct Holding : MaskedCallback<btCollisionWorld::ContactResultCallback> {
    const btCollisionObject* probe = nullptr;
    const btCollisionObject* object = nullptr;
    int child = 0;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet may pass the probe as either side, so the other object and its child index are
        // picked by comparison.
        const bool aIsProbe = a->getCollisionObject() == probe;
        const btCollisionObject* other = aIsProbe ? b->getCollisionObject() : a->getCollisionObject();
        // A positive distance is a gap, not an overlap. Once an object is held, later points are
        // ignored.
        if (object || point.getDistance() > 0 || isTrigger(*other)) return 0;
        object = other;
        child = other->getCollisionShape()->isCompound() ? std::max(aIsProbe ? indexB : indexA, 0) : 0;
        return 0;
    }
};

// Only objects of the mask's layers are kept, so a crowd of others costs no list.
struct BoundsQuery : btBroadphaseAabbCallback {
    std::uint32_t mask = ~0u;
    std::vector<btCollisionObject*>& found;
    BoundsQuery(std::uint32_t m, std::vector<btCollisionObject*>& out) : mask(m), found(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask)
            found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // True keeps the tree walk going; this query wants every match, not the first.
        return true;
    }
};

// Bullet refreshes every object's broadphase bounds each step by default, which keeps a
// level's still geometry churning through the broadphase's moving set. Colliders without
// a body are refreshed where they are moved (the step's sync, the character controller);
// the bodies the step moves, kinematic ones included, are refreshed here.
struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        // The upcast is null for a collider without a body, and isActive leaves out sleeping
        // bodies, which keep the bounds they had.
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (btCollisionObject* o = m_collisionObjects[i]; btRigidBody::upcast(o) && o->isActive()) updateSingleAabb(o);
    }
};

// Up to this many objects in a query's layers are tested one by one, without the tree.
constexpr std::size_t kFewObjects = 32;

// Per axis, how far the point lies outside the box, or 0 within it. For a box from -1 to 1 on each
// axis, (5, 0, 3) gives (4, 0, 2) and so 20; a point inside gives 0.
float sqrDistanceToBox(Vec3 p, const Bounds& b) {
    auto axis = [](float v, float lo, float hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0.0f); };
    Vec3 d{axis(p.x, b.min.x, b.max.x), axis(p.y, b.min.y, b.max.y), axis(p.z, b.min.z, b.max.z)};
    return d.sqrLength();
}
}  // namespace

// The parts the dynamics world points at but does not own. The configuration is declared before
// the dispatcher because the dispatcher is built from it.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
};

PhysicsWorld::PhysicsWorld(World&) : impl_(std::make_unique<Bullet>()) {
    // At the start every layer collides with every layer.
    matrix_.fill(~0u);
    auto world = std::make_unique<DynamicsWorld>(&impl_->dispatcher, &impl_->broadphase, &impl_->solver, &impl_->configuration);
    // The pair cache asks the filter when a pair is made, so it is installed before any object can
    // be added.
    world->getPairCache()->setOverlapFilterCallback(&impl_->filter);
    world->setGravity(toBt(gravity_));
    bullet_ = world.release();
}

// The Bullet world still uses the parts in impl_ while it is torn down, so it is deleted here,
// before the members are destroyed.
PhysicsWorld::~PhysicsWorld() { delete bullet_; }

PhysicsWorld& PhysicsWorld::current() { return World::current().service<PhysicsWorld>(); }

void PhysicsWorld::setGravity(Vec3 g) {
    if (!g.finite()) {
        logError("physics: refused a gravity that is not a finite number");
        return;
    }
    // Bullet's setGravity also writes to bodies already in its world, so the bodies' own settings
    // are applied after it. Waiting bodies are outside that world and have to be told separately.
    gravity_ = g;
    bullet_->setGravity(toBt(g));
    for (Rigidbody* b : bodies_) b->applySettings();
    for (Rigidbody* b : waiting_) b->applySettings();
}

// Sets both directions, since PairFilter wants both masks to agree. Turning off 3 and 5 clears bit
// 5 in row 3 and bit 3 in row 5.
void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        logError("physics: layers are 0-31, not " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    auto set = [&](int row, int bit) {
        std::uint32_t m = 1u << bit;
        matrix_[row] = collide ? matrix_[row] | m : matrix_[row] & ~m;
    };
    set(a, b);
    set(b, a);
    // Proxies hold copies of the masks, so objects already in the world would otherwise keep the
    // old rule.
    refreshFilters();
}

bool PhysicsWorld::layersCollide(int a, int b) const { return (maskOf(a) >> (b & 31)) & 1u; }

// Layer 3 becomes group 8, with that layer's matrix row as the mask. Layer 31 makes the group a
// negative int, which is why readers of it cast back to unsigned before they compare or count
// bits.
void PhysicsWorld::add(btCollisionObject& object, int layer) {
    int group = static_cast<int>(1u << (layer & 31)), mask = static_cast<int>(maskOf(layer));
    if (auto* body = btRigidBody::upcast(&object)) bullet_->addRigidBody(body, group, mask);
    else bullet_->addCollisionObject(&object, group, mask);
    inLayer_[static_cast<std::size_t>(layer & 31)].push_back(&object);
}

void PhysicsWorld::remove(btCollisionObject& object) {
    // The layer comes from the proxy and not from the game object, whose layer may have changed
    // since add: group 8 leads back to list 3. It is read first because Bullet destroys the proxy
    // on removal, so the object has to be in the world here.
    auto group = static_cast<std::uint32_t>(object.getBroadphaseHandle()->m_collisionFilterGroup);
    std::erase(inLayer_[static_cast<std::size_t>(std::countr_zero(group))], &object);
    if (auto* body = btRigidBody::upcast(&object)) bullet_->removeRigidBody(body);
    else bullet_->removeCollisionObject(&object);
}

// Only for a collider that stands alone: syncIn uses own_ of each one listed without a check.
void PhysicsWorld::track(Collider& c) { colliders_.push_back(&c); }
void PhysicsWorld::untrack(Collider& c) { std::erase(colliders_, &c); }
void PhysicsWorld::track(Rigidbody& b) {
    // filed_ records which list holds the body, so untrack knows where to look even after the body
    // has entered or left Bullet's world.
    b.filed_ = b.body_->isInWorld() ? Rigidbody::Filed::Simulated : Rigidbody::Filed::Waiting;
    (b.filed_ == Rigidbody::Filed::Simulated ? bodies_ : waiting_).push_back(&b);
}

void PhysicsWorld::untrack(Rigidbody& b) {
    if (b.filed_ == Rigidbody::Filed::Simulated) std::erase(bodies_, &b);
    if (b.filed_ == Rigidbody::Filed::Waiting) std::erase(waiting_, &b);
    b.filed_ = Rigidbody::Filed::No;
}

// Moves a body to the other list once its presence in Bullet's world has changed. A body that is
// not tracked stays untracked.
void PhysicsWorld::refile(Rigidbody& b) {
    if (b.filed_ == Rigidbody::Filed::No) return;
    const bool simulated = b.body_->isInWorld();
    if (simulated == (b.filed_ == Rigidbody::Filed::Simulated)) return;
    untrack(b);
    track(b);
}

// On a body's compound shape the child index picks the collider, and an index out of range falls
// back to the first child. An empty compound gives null, so callers check the result. A collider
// standing alone is found from its own shape, whatever the index.
Collider* PhysicsWorld::colliderOf(const btCollisionObject& object, int childIndex) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (btRigidBody::upcast(&object) && shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) childIndex = 0;
        if (compound->getNumChildShapes() == 0) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

void PhysicsWorld::refreshFilters() {
    btCollisionObjectArray& all = bullet_->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        btBroadphaseProxy* proxy = all[i]->getBroadphaseHandle();
        int layer = std::countr_zero(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup));
        proxy->m_collisionFilterMask = static_cast<int>(maskOf(layer));
        // A new mask alone would leave the existing pairs in place. Bullet answers this call by
        // replacing the proxy, which drops its pairs and lets the filter judge them again; the old
        // proxy pointer must not be used afterwards.
        bullet_->refreshBroadphaseProxy(all[i]);
    }
}

// ---- the step -----------------------------------------------------------------------

void PhysicsWorld::syncIn() {
    for (Collider* c : colliders_) {
        btBroadphaseProxy* proxy = c->own_->getBroadphaseHandle();
        // Group and mask are fixed when an object is added, so a changed layer means taking it out
        // and adding it again.
        if (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) != 1u << (c->object().layer & 31)) {
            remove(*c->own_);
            add(*c->own_, c->object().layer);
        }
        Vec3 p = c->transform().position();
        Quat q = c->transform().rotation();
        // An exact comparison: a collider that has not moved costs no Bullet update.
        if (p == c->syncedPosition_ && q == c->syncedRotation_) continue;
        // z and w share one component, because an infinity or NaN in either also makes their sum
        // not finite.
        if (!p.finite() || !Vec3{q.x, q.y, q.z + q.w}.finite()) {
            logError("physics: [" + c->object().path() + "] refused a pose that is not made of finite numbers");
            // Puts the object back at the last pose that was accepted, so the bad one does not
            // stay in the transform.
            c->transform().setPosition(c->syncedPosition_);
            c->transform().setRotation(c->syncedRotation_);
            continue;
        }
        c->syncedPosition_ = p;
        c->syncedRotation_ = q;
        c->own_->setWorldTransform(c->pose());
        // DynamicsWorld::updateAabbs passes over objects that are not bodies, so without this call
        // the broadphase would keep the old bounds.
        bullet_->updateSingleAabb(c->own_.get());
    }
    // A waiting body has nothing in Bullet to move; only being let go brings it in (its
    // other settings are taken then), so that is all a step looks at.
    std::vector<Rigidbody*> letGo;
    // Collected first, because syncing a body can move it out of waiting_ while the loop is still
    // walking that list.
    for (Rigidbody* b : waiting_)
        if (b->isKinematic != b->applied_.isKinematic) letGo.push_back(b);
    for (Rigidbody* b : letGo) b->syncIn(*this);
    // A body may leave Bullet's world here (made kinematic while shapeless).
    const std::vector<Rigidbody*> simulated = bodies_;
    // Walks the copy, since bodies_ itself may shrink on the way. A body that is out of Bullet's
    // world has no proxy and skips the layer check.
    for (Rigidbody* b : simulated) {
        btBroadphaseProxy* proxy = b->body_->getBroadphaseHandle();
        if (proxy && static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) != 1u << (b->object().layer & 31)) {
            remove(*b->body_);
            add(*b->body_, b->object().layer);
        }
        b->syncIn(*this);
    }
}

void PhysicsWorld::syncOut() {
    for (Rigidbody* b : bodies_) b->syncOut();
}

// Counts what is in Bullet's world; waiting bodies are not included.
int PhysicsWorld::objectCount() const { return bullet_->getNumCollisionObjects(); }

// The order matters: game changes go in before the step, and the hooks run last, when the
// transforms already hold the result.
void PhysicsWorld::physicsStep(float dt) {
    syncIn();
    // With 0 substeps Bullet advances once by exactly dt, without saving up time or interpolating.
    bullet_->stepSimulation(dt, 0, dt);
    syncOut();
    dispatchContacts();
}

namespace {
// One touch to report. forA is what a's components receive and so describes b; forB is the
// reverse. Both stay empty for trigger events.
struct TouchEvent {
    enum Kind { TriggerEnter, TriggerStay, TriggerExit, ContactEnter } kind;
    Ref<Collider> a, b;
    Contact forA, forB;
};

void deliver(Collider* self, const char* hook, const std::function<void(Component&)>& call) {
    if (!self) return;
    // A copy: hooks may add or remove components.
    std::vector<Ref<Component>> receivers;
    // Held as refs, so a component destroyed by an earlier hook reads as null and is skipped, as
    // is one that has been disabled meanwhile.
    for (Component* c : self->object().getComponents<Component>()) receivers.emplace_back(c);
    for (auto& r : receivers)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) guard(c, hook, [&] { call(*c); });
}

// Describes `other` as the receiving side sees it. The points are left empty for dispatchContacts
// to fill.
Contact contactFor(Collider& other, Vec3 relativeVelocity) {
    return Contact{Ref<Collider>(&other), Ref<Rigidbody>(other.attachedRigidbody()), relativeVelocity, {}};
}
}  // namespace

// Works in two passes. The first reads Bullet's manifolds into `now` and compares that with
// touching_, the pairs of the previous step; the second calls the hooks. No hook runs while
// manifolds are being read, so hooks that change the world cannot disturb the loop.
void PhysicsWorld::dispatchContacts() {
    std::map<PairKey, Pair> now;
    std::vector<TouchEvent> events;
    int manifolds = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kTouching) continue;
            Collider* a = colliderOf(*m->getBody0(), pt.m_index0);
            Collider* b = colliderOf(*m->getBody1(), pt.m_index1);
            // An object's trigger overlapping its own body is no news.
            if (!a || !b || &a->object() == &b->object()) continue;
            bool aIsBody0 = true;
            // Puts the smaller key first, so a pair has one key whichever way round Bullet lists
            // it. aIsBody0 remembers the swap for the normals.
            if (keyOf(*b) < keyOf(*a)) {
                std::swap(a, b);
                aIsBody0 = false;
            }
            PairKey key{keyOf(*a), keyOf(*b)};
            // Two objects can share several points, and only the first makes the entry. A solid
            // pair goes further only if it was not touching in the previous step either; triggers
            // are handled after the loop.
            auto [it, fresh] = now.try_emplace(key, Pair{Ref<Collider>(a), Ref<Collider>(b), a->isTrigger || b->isTrigger});
            if (!fresh || it->second.trigger || touching_.count(key)) continue;
            // A new solid touch: gather its points once, as each side sees them.
            Rigidbody* ra = a->attachedRigidbody();
            Rigidbody* rb = b->attachedRigidbody();
            // The solver has already changed the current velocities, so the ones saved before the
            // step are used; a collider without a body counts as still. If a falls at (0, -5, 0)
            // onto fixed ground b, forA gets (0, -5, 0) and forB (0, 5, 0).
            Vec3 va = ra ? ra->velocityBeforeStep_ : Vec3{}, vb = rb ? rb->velocityBeforeStep_ : Vec3{};
            TouchEvent e{TouchEvent::ContactEnter, Ref<Collider>(a), Ref<Collider>(b), contactFor(*b, va - vb),
                         contactFor(*a, vb - va)};
            for (int q = 0; q < m->getNumContacts(); ++q) {
                const btManifoldPoint& c = m->getContactPoint(q);
                if (c.getDistance() > kTouching) continue;
                // Bullet's normal points from body 1 to body 0.
                Vec3 n = fromBt(c.m_normalWorldOnB);
                // If a and b were swapped, the normal points towards b and is turned round. Each
                // side then gets a normal pointing at itself.
                Vec3 towardsA = aIsBody0 ? n : -n;
                // The middle of the two surface points, which differ when the shapes overlap or
                // have a small gap.
                Vec3 point = fromBt((c.getPositionWorldOnA() + c.getPositionWorldOnB()) * 0.5f);
                e.forA.points.push_back({point, towardsA, Ref<Collider>(a), Ref<Collider>(b)});
                e.forB.points.push_back({point, -towardsA, Ref<Collider>(b), Ref<Collider>(a)});
            }
            events.push_back(std::move(e));
        }
    }
    // A trigger pair is an enter when the previous step did not have it and a stay when it did.
    for (auto& [key, pair] : now)
        if (pair.trigger)
            events.push_back({touching_.count(key) ? TouchEvent::TriggerStay : TouchEvent::TriggerEnter, pair.a, pair.b, {}, {}});
    // Pairs that are gone from `now` give an exit, but only for triggers and only while both
    // colliders still exist. The end of a solid touch is not reported.
    for (auto& [key, pair] : touching_)
        if (pair.trigger && !now.count(key) && pair.a && pair.b)
            events.push_back({TouchEvent::TriggerExit, pair.a, pair.b, {}, {}});
    // Replaced before any hook runs, so the record of this step is complete whatever the hooks do.
    touching_ = std::move(now);

    for (TouchEvent& e : events) {
        // Looked up again for each event, because a hook of an earlier event may have cost one of
        // the colliders its life.
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        // Each side hears about the other; hooks of the first may not free the second (destroys wait).
        auto both = [&](const char* hook, auto call) {
            deliver(a, hook, [&](Component& c) { call(c, *b, e.forA); });
            deliver(b, hook, [&](Component& c) { call(c, *a, e.forB); });
        };
        switch (e.kind) {
            case TouchEvent::TriggerEnter:
                both("onTriggerEnter", [](Component& c, Collider& other, const Contact&) { c.onTriggerEnter(other); });
                break;
            case TouchEvent::TriggerStay:
                both("onTriggerStay", [](Component& c, Collider& other, const Contact&) { c.onTriggerStay(other); });
                break;
            case TouchEvent::TriggerExit:
                both("onTriggerExit", [](Component& c, Collider& other, const Contact&) { c.onTriggerExit(other); });
                break;
            case TouchEvent::ContactEnter:
                both("onContact", [](Component& c, Collider&, const Contact& contact) { c.onContact(contact); });
                break;
        }
    }
}

// ---- queries ------------------------------------------------------------------------

bool PhysicsWorld::fillHit(const btCollisionObject& object, int childIndex, Vec3 point, Vec3 normal, float dist,
                           RaycastHit& hit) const {
    // On false, hit is left as it was.
    Collider* c = colliderOf(object, childIndex);
    if (!c) return false;
    hit = RaycastHit{
        point, normal, dist, Ref<Collider>(c), Ref<Transform>(&c->transform()), Ref<Rigidbody>(c->attachedRigidbody())};
    return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) const {
    // NaN needs its own test: it would slip past the `<= 0` check below. An infinite distance is
    // allowed and means unlimited.
    if (!origin.finite() || !direction.finite() || std::isnan(maxDistance)) {
        logError("physics: refused a ray that is not made of finite numbers");
        return false;
    }
    // With a unit direction, fraction times length is a distance in world units: a limit of 20 and
    // a fraction of 0.25 give 5.
    Vec3 dir = direction.normalized();
    if (dir.sqrLength() == 0 || maxDistance <= 0) return false;
    // Bullet needs an end point: "unlimited" reaches far beyond any level.
    float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    ClosestRay callback(from, to);
    callback.mask = mask.value;
    // The callback filters by layer only, so triggers can be hit too.
    bullet_->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    return fillHit(*callback.m_collisionObject, callback.child, fromBt(callback.m_hitPointWorld),
                   fromBt(callback.m_hitNormalWorld).normalized(), callback.m_closestHitFraction * length, hit);
}

// For rays that may start inside a collider. A tiny sphere at the origin looks for a solid one
// there first; if it finds one, the hit is the origin itself, at distance 0, with the normal
// facing back along the ray. Otherwise, and for bad input, the plain raycast decides and does any
// logging.
bool PhysicsWorld::raycastFromWithin(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) const {
    Vec3 dir = direction.normalized();
    if (origin.finite() && direction.finite() && dir.sqrLength() > 0 && maxDistance > 0) {
        btSphereShape point(1e-3f);
        // The probe lives on the stack and is not added to the world; contactTest only compares it
        // with what is there.
        btCollisionObject probe;
        probe.setCollisionShape(&point);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(origin)));
        Holding holding;
        holding.mask = mask.value;
        holding.probe = &probe;
        bullet_->contactTest(&probe, holding);
        if (holding.object) return fillHit(*holding.object, holding.child, origin, -dir, 0, hit);
    }
    return raycast(origin, direction, hit, maxDistance, mask);
}

bool PhysicsWorld::linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask) const {
    // Equal end points give a distance of 0, which raycast answers with false.
    return raycast(from, to - from, hit, distance(from, to), mask);
}

// Compares the sphere with each collider's world bounds, not with its exact shape, so one whose
// box reaches into the sphere counts even if its surface does not. Triggers are included.
std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, LayerMask mask) const {
    std::vector<Collider*> out;
    if (!centre.finite() || !std::isfinite(radius)) {
        logError("physics: refused a sphere that is not made of finite numbers");
        return out;
    }
    if (radius < 0) return out;
    // The player's layer holds a body or two: looked at directly, the sphere costs the
    // same however many enemies stand round it.
    std::vector<btCollisionObject*> found;
    // Counts the objects in the wanted layers to choose between walking their lists and asking the
    // broadphase tree.
    std::size_t population = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (mask.contains(layer)) population += inLayer_[static_cast<std::size_t>(layer)].size();
    if (population <= kFewObjects) {
        for (int layer = 0; layer < 32; ++layer)
            if (mask.contains(layer)) found.insert(found.end(), inLayer_[layer].begin(), inLayer_[layer].end());
    } else {
        BoundsQuery query(mask.value, found);
        btVector3 r(radius, radius, radius);
        // The tree is asked with the box around the sphere, so it can return objects near the
        // corners that the distance test below drops.
        impl_->broadphase.aabbTest(toBt(centre) - r, toBt(centre) + r, query);
    }
    float r2 = radius * radius;
    auto consider = [&](Collider* c) {
        // The layer is checked again on the collider's own object, since the group in Bullet may
        // date from before a layer change. Squares are compared to avoid a root: with radius 2, a
        // box 1.5 away passes as 2.25 <= 4, and one exactly at the radius still counts.
        if (c && mask.contains(c->object().layer) && sqrDistanceToBox(centre, c->bounds()) <= r2) out.push_back(c);
    };
    for (btCollisionObject* o : found) {
        const btCollisionShape* shape = o->getCollisionShape();
        // One body can carry several colliders, and each is judged by its own bounds.
        if (btRigidBody::upcast(o) && shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) consider(colliderOf(*o, i));
        } else {
            consider(colliderOf(*o, 0));
        }
    }
    return out;
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              LayerMask mask) const {
    if (!origin.finite() || !direction.finite() || !std::isfinite(radius) || std::isnan(maxDistance)) {
        logError("physics: refused a sphere cast that is not made of finite numbers");
        return false;
    }
    Vec3 dir = direction.normalized();
    if (dir.sqrLength() == 0 || maxDistance <= 0 || radius <= 0) return false;
    float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    btSphereShape sphere(radius);
    // Both ends have the same rotation, so the sphere only slides. The reported distance is how
    // far its centre travels: a sphere of radius 0.5 sent at a wall 10 away stops at about 9.5.
    btTransform a(btQuaternion::getIdentity(), toBt(origin)), b(btQuaternion::getIdentity(), toBt(origin + dir * length));
    ClosestSweep callback(a.getOrigin(), b.getOrigin());
    callback.mask = mask.value;
    bullet_->convexSweepTest(&sphere, a, b, callback);
    if (!callback.hasHit()) return false;
    return fillHit(*callback.m_hitCollisionObject, callback.child, fromBt(callback.m_hitPointWorld),
                   fromBt(callback.m_hitNormalWorld).normalized(), callback.m_closestHitFraction * length, hit);
}

// These static functions pass the call to the physics service of the current world, so the answer
// depends on which world is current.
bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    return PhysicsWorld::current().raycast(origin, direction, hit, maxDistance, mask);
}

// For callers that only want to know whether something is in the way; the hit details are dropped.
bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    RaycastHit ignored;
    return PhysicsWorld::current().raycast(origin, direction, ignored, maxDistance, mask);
}

bool Physics::raycastFromWithin(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    return PhysicsWorld::current().raycastFromWithin(origin, direction, hit, maxDistance, mask);
}

bool Physics::linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask) {
    return PhysicsWorld::current().linecast(from, to, hit, mask);
}

// The pointers are not owned by the caller and do not keep the colliders alive; hold a Ref to keep
// track of one for longer.
std::vector<Collider*> Physics::overlapSphere(Vec3 centre, float radius, LayerMask mask) {
    return PhysicsWorld::current().overlapSphere(centre, radius, mask);
}

bool Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    return PhysicsWorld::current().sphereCast(origin, radius, direction, hit, maxDistance, mask);
}

}  // namespace eng
