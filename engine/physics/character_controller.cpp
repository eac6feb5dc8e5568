#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {
constexpr int kSlideIterations = 4;
// How the top beside a leaning contact is felt for: from a little past the contact and
// above it, straight down.
constexpr float kRimReach = 0.05f, kRimRise = 0.02f, kRimProbe = 0.06f;
// A slide down a slope too steep to stand on keeps at least half its drop; one that
// keeps less than this share of a drop of at least this length is held up.
constexpr float kHeldShare = 0.1f, kHeldLeast = 1e-3f;

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btCollisionObject* self, btVector3 from, btVector3 to, std::uint32_t mask)
        : ClosestConvexResultCallback(from, to), self_(self), direction_((to - from).normalized()), mask_(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == self_ || other->hasContactResponse() == false) return false;
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask_) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n =
            normalInWorld ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Touching something we move away from is no hit: that is how we leave walls.
        if (n.dot(direction_) >= -1e-4f) return 1;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        hitChild = r.m_hitCollisionObject->getCollisionShape()->isCompound() ? child : 0;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }

    const btCollisionObject* self_;
    btVector3 direction_;
    std::uint32_t mask_;
    int hitChild = 0;
};
}  // namespace

std::unique_ptr<btCollisionShape> CharacterController::makeShape(Vec3) const {
    auto shape = makeCapsuleShape(radius, std::max(height, 2 * radius));
    if (!shape) reportBadShape("has a radius or height that is not above zero");
    return shape;
}

void CharacterController::setHeight(float h) {
    height = h;
    rebuild();
}

void CharacterController::setRadius(float r) {
    radius = r;
    rebuild();
}

void CharacterController::setCenter(Vec3 c) {
    center = c;
    rebuild();
}

btTransform CharacterController::pose() const {
    return btTransform(btQuaternion::getIdentity(), toBt(transform().position() + center));
}

void CharacterController::placeAt(Vec3 c) {
    transform().setPosition(c - center);
    own_->setWorldTransform(pose());
    physics().bullet().updateSingleAabb(own_.get());
    syncedPosition_ = transform().position();
    syncedRotation_ = transform().rotation();
}

CharacterController::SweepHit CharacterController::sweep(Vec3 from, Vec3 delta) const {
    SweepHit out;
    float length = delta.length();
    if (length < 1e-6f) return out;
    btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(from + delta));
    SweepCallback callback(own_.get(), a.getOrigin(), b.getOrigin(), physics().maskOf(object().layer));
    physics().bullet().convexSweepTest(static_cast<btConvexShape*>(shape_.get()), a, b, callback, 0);
    if (!callback.hasHit()) return out;
    out.hit = true;
    out.distance = callback.m_closestHitFraction * length;
    out.point = fromBt(callback.m_hitPointWorld);
    out.normal = fromBt(callback.m_hitNormalWorld).normalized();
    out.collider = PhysicsWorld::colliderOf(*callback.m_hitCollisionObject, callback.hitChild);
    return out;
}

void CharacterController::note(const SweepHit& hit) {
    for (const SweepHit& h : hits_)
        if (h.collider == hit.collider) return;
    hits_.push_back(hit);
}

Vec3 CharacterController::slide(Vec3 from, Vec3 delta, int& flags, bool steepIsWall) {
    float cosLimit = std::cos(slopeLimit * kDegToRad);
    Vec3 pos = from;
    for (int i = 0; i < kSlideIterations && delta.length() > 1e-5f; ++i) {
        SweepHit hit = sweep(pos, delta);
        if (!hit.hit) return pos + delta;
        float length = delta.length();
        pos += delta * (std::max(0.0f, hit.distance - skinWidth) / length);
        note(hit);
        flags |= hit.normal.y < -0.5f ? CollidedAbove : CollidedSides;
        Vec3 n = hit.normal;
        // Too steep to walk: treat it as a wall, so sliding never climbs it.
        if (steepIsWall && n.y > 0 && n.y < cosLimit) n = Vec3{n.x, 0, n.z}.normalized();
        Vec3 rest = delta * (1.0f - hit.distance / length);
        delta = rest - n * dot(rest, n);
    }
    return pos;
}

// The capsule's round bottom resting on the rim of a kerb or a step meets it at a slant,
// though the top it stands on is flat: ground to stand on and to step up from, or the
// capsule would hang there, neither falling nor walking on.
bool CharacterController::restsOnARim(Vec3 capsuleCentre, const SweepHit& below, float cosLimit) const {
    Vec3 outward{below.point.x - capsuleCentre.x, 0, below.point.z - capsuleCentre.z};
    if (outward.length() < 1e-4f) return false;
    const float feet = capsuleCentre.y - std::max(height, 2 * radius) / 2;
    if (below.point.y - feet > stepOffset) return false;
    RaycastHit top;
    Vec3 from = below.point + outward.normalized() * kRimReach + Vec3{0, kRimRise, 0};
    return physics().raycast(from, {0, -1, 0}, top, kRimProbe, LayerMask{physics().maskOf(object().layer)}) &&
           top.collider.get() != this && top.normal.y >= cosLimit;
}

float CharacterController::rise(Vec3& pos, float height, int& flags) {
    SweepHit up = sweep(pos, {0, height, 0});
    float climbed = up.hit ? std::max(0.0f, up.distance - skinWidth) : height;
    if (up.hit) {
        note(up);
        flags |= CollidedAbove;
    }
    pos.y += climbed;
    return climbed;
}

float CharacterController::horizontalProgress(Vec3 from, Vec3 to) { return Vec3{to.x - from.x, 0, to.z - from.z}.length(); }

Vec3 CharacterController::walkAcross(Vec3 pos, Vec3 across, int& flags, float& stepped) {
    stepped = 0;
    const std::size_t before = hits_.size();
    int flatFlags = flags;
    Vec3 flat = slide(pos, across, flatFlags);
    const float flatProgress = horizontalProgress(pos, flat);
    // A step is tried only when something stops the walk. Lifting the head by a step on
    // every move would run it into the edge of a ceiling the walk passes under, and
    // whether the slide then got round the edge hung on the exact height of the ceiling.
    if (!grounded_ || flatProgress >= across.length() - 1e-4f) {
        flags = flatFlags;
        return flat;
    }
    std::vector<SweepHit> flatHits(hits_.begin() + static_cast<std::ptrdiff_t>(before), hits_.end());
    hits_.resize(before);
    int stepFlags = flags;
    Vec3 raised = pos;
    float climbed = rise(raised, stepOffset, stepFlags);
    Vec3 over = slide(raised, across, stepFlags);
    if (horizontalProgress(pos, over) > flatProgress + 1e-3f) {
        stepped = climbed;
        flags = stepFlags;
        return over;
    }
    hits_.resize(before);
    hits_.insert(hits_.end(), flatHits.begin(), flatHits.end());
    flags = flatFlags;
    return flat;
}

int CharacterController::move(Vec3 motion) {
    if (!motion.finite()) {
        logError("physics: [" + object().path() + "] refused a move that is not a finite number");
        return CollidedNone;
    }
    if (!own_) return CollidedNone;
    hits_.clear();
    motion_ = motion;
    int flags = CollidedNone;
    Vec3 start = transform().position() + center;
    Vec3 across{motion.x, 0, motion.z};
    float cosLimit = std::cos(slopeLimit * kDegToRad);

    Vec3 pos = start;
    if (motion.y > 0) rise(pos, motion.y, flags);
    float step = 0;
    if (across.sqrLength() > 0) pos = walkAcross(pos, across, flags, step);

    // Down: undo the step and fall by the move's drop; probe a skin further for ground.
    float drop = step + std::max(-motion.y, 0.0f);
    SweepHit down = sweep(pos, {0, -(drop + 2 * skinWidth), 0});
    grounded_ = false;
    if (down.hit) {
        note(down);
        pos.y -= std::min(drop, std::max(0.0f, down.distance - skinWidth));
        bool stands = down.normal.y >= cosLimit - 1e-3f || restsOnARim(pos, down, cosLimit);
        if (!stands) {
            // Too steep to stand on: slide down it. Where that gets nowhere, two such
            // contacts hold the capsule up (a hollow between bodies lying on the ground),
            // and it stands there, to walk, step and jump out.
            const float rest = std::max(0.0f, drop - down.distance), fromY = pos.y;
            pos = slide(pos, {0, -rest, 0}, flags, false);
            stands = rest > kHeldLeast && fromY - pos.y < kHeldShare * rest;
        }
        if (stands) {
            grounded_ = true;
            flags |= CollidedBelow;
        }
    } else {
        pos.y -= drop;
    }

    placeAt(pos);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (pos - start) / dt : Vec3{};

    std::vector<SweepHit> hits = std::move(hits_);
    for (const SweepHit& h : hits) {
        Collider* other = h.collider.get();
        ControllerHit report{Ref<CharacterController>(this),
                             h.collider,
                             Ref<Rigidbody>(other ? other->attachedRigidbody() : nullptr),
                             h.point,
                             h.normal,
                             motion.normalized(),
                             motion.length()};
        for (Component* c : object().getComponents<Component>())
            if (c->isActiveAndEnabled()) guard(c, "onControllerHit", [&] { c->onControllerHit(report); });
    }
    return flags;
}

}  // namespace eng
