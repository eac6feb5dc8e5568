/*
 * Casts randomly spread rays and turns each hit into damage, a tracer and a mark or blood. A
 * bullet goes from castSpread to the upward "Damage" message, then branches on the tag of the
 * object hit; a detected enemy with a receiver is hurt through hurtEnemy instead of the message.
 * Melee shares the ray and the marks but has its own reach, spread and damage and draws no tracer.
 * A ray that hits nothing has no effect.
 */
#include "game/arsenal/raycastfire.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/instantiate.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/health/hit_marker.h"
#include "game/player/playercontroller.h"
#include "game/progress/game_manager_references.h"

namespace rotline {
namespace {

// Plain surfaces far off get no decal: nobody would see it.
constexpr float kPlainMarkRange = 7.6f;
constexpr float kMeleeReach = 3;
constexpr float kMeleeSpread = 0.1f;
constexpr float kMeleeDamage = 50;

struct SurfaceMark {
    const char* tag;
    eng::TemplateRef raycastfire::*mark;
};
// Pointers to members let one constant table serve every instance, each with its own templates. A
// tag listed here is handled as a surface even if it is also the detected enemy tag.
constexpr SurfaceMark kSurfaceMarks[] = {
    {"Untagged", &raycastfire::impactnormal}, {"concrete", &raycastfire::impactconcrete},
    {"nodecal", &raycastfire::impactnodecal}, {"metal", &raycastfire::impactmetal},
    {"wood", &raycastfire::impactwood},       {"water", &raycastfire::impactwater},
    {"glass", &raycastfire::impactglass},     {"flesh", &raycastfire::impactblood},
};

// The rotation that turns the up axis onto `normal`.
eng::Quat onSurface(eng::Vec3 normal) {
    const eng::Vec3 up = eng::Vec3::up();
    eng::Vec3 axis = eng::cross(up, normal);
    float d = eng::dot(up, normal);
    // Parallel vectors give no usable axis: a floor needs no turn, a ceiling a half turn about
    // right.
    if (axis.sqrLength() < 1e-12f) return d > 0 ? eng::Quat::identity() : eng::Quat::angleAxis(180, eng::Vec3::right());
    // Rounding can push the dot product just past 1, where acos returns NaN, hence the clamp.
    return eng::Quat::angleAxis(std::acos(std::fmax(-1.f, std::fmin(1.f, d))) * eng::kRadToDeg, axis.normalized());
}

eng::SceneObject& spawnOn(const eng::TemplateRef& what, const eng::RaycastHit& hit, float spin) {
    // The spin acts first, about the local up axis, so it becomes a turn about the normal;
    // swapped, it would tilt the mark off sloping surfaces.
    eng::Quat rotation = onSurface(hit.normal) * eng::Quat::angleAxis(spin, eng::Vec3::up());
    return eng::instantiate(what, hit.point, rotation, hit.transform.get());
}

// Stuck to what was hit, turned at random about the normal so repeated hits don't tile.
void placeMark(const eng::TemplateRef& mark, const eng::RaycastHit& hit) {
    spawnOn(mark, hit, static_cast<float>(eng::Random::current().range(-90, 90)));
}

const SurfaceMark* surfaceOf(const std::string& tag) {
    for (const SurfaceMark& surface : kSurfaceMarks)
        if (tag == surface.tag) return &surface;
    return nullptr;
}

bool isLargeCreature(const std::string& name) { return name == "Boss" || name == "Dog" || name == "NewBoss"; }

}  // namespace

void raycastfire::fire() {
    for (int i = 0; i < projectilecount; ++i) firebullet();
}

bool raycastfire::castSpread(float spread, float length, eng::RaycastHit& hit) const {
    eng::Random& random = eng::Random::current();
    const eng::Transform& t = transform();
    float a = random.range(-spread, spread);
    float b = random.range(-spread, spread);
    // The two offsets are independent, so shots fill a square, not a cone: at 0.1 a ray strays
    // about 5.7 degrees along one axis and up to 8 in a corner.
    eng::Vec3 direction = t.forward() + t.up() * a + t.right() * b;
    return eng::Physics::raycastFromWithin(t.position(), direction, hit, length, mask);
}

void raycastfire::firebullet() {
    eng::RaycastHit hit;
    if (!castSpread(inaccuracy, range, hit)) return;
    eng::SceneObject& target = hit.transform->object();
    // Copied before the message goes out, so the mark follows the tag the object had at impact.
    const std::string tag = target.tag;
    const SurfaceMark* surface = surfaceOf(tag);
    const bool detected =
        !surface && tag != "Blood" && !GameManager_References::_Detect.empty() && tag == GameManager_References::_Detect;
    // An enemy the shot hurts through its receiver would be hurt twice by the message.
    if (!detected || !target.getComponent<Enemy_TakeDamage>())
        target.sendMessageUpwards("Damage", damage, eng::Receiver::Optional);
    drawTracer(hit.point);

    if (surface) {
        if (tag != "Untagged" || hit.distance < kPlainMarkRange) placeMark(this->*surface->mark, hit);
    } else if (tag == "Blood") {
        spawnBlood(hit);
    } else if (detected) {
        spawnBlood(hit);
        hurtEnemy(target);
    }
}

void raycastfire::drawTracer(eng::Vec3 to) const {
    eng::SceneObject& tracer = eng::instantiate(lineprefab, transform().position(), transform().rotation());
    if (auto* line = tracer.getComponent<eng::LineRenderer>()) {
        line->setPositionCount(2);
        line->setPosition(0, currentmuzzle->position());
        line->setPosition(1, to);
    }
}

void raycastfire::spawnBlood(const eng::RaycastHit& hit) const {
    spawnOn(isLargeCreature(hit.transform->object().name) ? BloodHit2 : BloodHit, hit, 0);
}

// A dead enemy has lost its receiver: it still bleeds but takes no more damage.
void raycastfire::hurtEnemy(eng::SceneObject& hitObject) const {
    auto* receiver = hitObject.getComponent<Enemy_TakeDamage>();
    if (!receiver) return;
    // An empty handle throws, so a rig without its controller is an error line, not a crash.
    eng::Ref<playercontroller> controller = PlayerController->getComponent<playercontroller>();
    const Enemy_Health* health = receiver->EnemyMaster ? receiver->EnemyMaster->getComponent<Enemy_Health>() : nullptr;
    // Noted before the damage, so the kill marker shows just for the hit that turns dead from
    // false to true; without a health component it is the plain marker.
    const bool wasAlive = health && !health->dead;
    receiver->ProcessDamage(static_cast<int>(std::lrint(controller->CurrentGun_Damage)));
    if (!HitMarker::instance) return;
    if (wasAlive && health->dead) HitMarker::instance->ShowKill();
    else HitMarker::instance->Show();
}

void raycastfire::fireMelee() {
    eng::RaycastHit hit;
    if (!castSpread(kMeleeSpread, kMeleeReach, hit)) return;
    eng::SceneObject& target = hit.transform->object();
    target.sendMessageUpwards("Damage", kMeleeDamage, eng::Receiver::Optional);
    placeMark(target.tag == "flesh" ? impactblood : impactmelee, hit);
}

}  // namespace rotline
