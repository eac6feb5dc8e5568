/*
 * Launches a bullet with a push when space is pressed, and clears bullets away through
 * BulletDetection. That component destroys tagged objects that touch its own object, and also its
 * `bullet` on the frame its object passes from seen to unseen.
 */
#include "game/gun/fire_gun.h"

#include "engine/core/enabled_list.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"

namespace rotline {
namespace {

// Tests a single point against the clip planes and screen edges of each listed camera; something
// standing in between does not count as hiding it.
bool seenByAnyCamera(eng::Vec3 point) {
    eng::ScreenSize screen = eng::screenSize();
    for (const eng::Camera* camera : eng::EnabledList<eng::Camera>::in(eng::World::current())) {
        eng::Vec3 p = camera->worldToScreenPoint(point);
        if (p.z > camera->nearClipPlane && p.z < camera->farClipPlane && p.x >= 0 && p.y >= 0 &&
            p.x <= static_cast<float>(screen.width) && p.y <= static_cast<float>(screen.height))
            return true;
    }
    return false;
}

}  // namespace

void FireGun::onFrame() {
    if (!eng::Input::current().keyDown(eng::Key::Space) || ammo <= 0) return;
    eng::logInfo("this is working");
    const eng::Transform& emitter = Bullet_Emitter->transform();
    eng::SceneObject& shot = eng::instantiate(Bullet, emitter.position(), emitter.rotation());
    // Multiplied on the right, so the tilt turns about the shot's own x axis. The push below uses
    // the emitter's forward, so the tilt does not alter its direction.
    shot.transform().setLocalRotation(shot.transform().localRotation() * eng::Quat::euler({-90, 0, 0}));
    eng::Ref<eng::Rigidbody>(shot.getComponent<eng::Rigidbody>())->addForce(emitter.forward() * kPush);
    ammo -= 1;
}

void BulletDetection::onFrame() {
    bool seen = seenByAnyCamera(transform().position());
    // Acts only on the change from seen to unseen: seen_ starts false, so an object that has not
    // yet been in view does not cost its bullet.
    if (seen_ && !seen && bullet) eng::World::current().destroy(*bullet);
    seen_ = seen;
}

void BulletDetection::onContact(const eng::Contact& contact) {
    if (contact.collider) takeAway(contact.collider->object());
}

void BulletDetection::onTriggerEnter(eng::Collider& other) { takeAway(other.object()); }

void BulletDetection::takeAway(eng::SceneObject& other) {
    // The tag check spares whatever else touches this object.
    if (other.tag == kBulletTag) eng::World::current().destroy(other);
}

}  // namespace rotline
