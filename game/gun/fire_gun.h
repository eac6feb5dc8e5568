#pragma once
#include "engine/core/describe.h"
#include "engine/physics/contact.h"
#include "engine/scene/templates.h"

namespace rotline {

// A launcher of physical bullets: the space key fires one from the emitter.
class FireGun : public eng::Component {
public:
    eng::Ref<eng::SceneObject> Bullet_Emitter;
    eng::TemplateRef Bullet;
    eng::TemplateRef hit;
    eng::Ref<eng::SceneObject> muzzleflash;
    int ammo = 50;

    static constexpr float kPush = 500;

    void onFrame() override;

    static void describe(eng::Describe<FireGun>& d) {
        d.field("Bullet_Emitter", &FireGun::Bullet_Emitter)
            .field("Bullet", &FireGun::Bullet)
            .field("hit", &FireGun::hit)
            .field("muzzleflash", &FireGun::muzzleflash)
            .field("ammo", &FireGun::ammo);
    }
};

// Takes away the launcher's bullets: those that hit this object, and its `bullet`
// once this object is out of every camera's view.
class BulletDetection : public eng::Component {
public:
    eng::Ref<eng::SceneObject> bullet;
    int dmg = 10;

    static constexpr const char* kBulletTag = "NewBullet";

    void onFrame() override;
    void onContact(const eng::Contact& contact) override;
    void onTriggerEnter(eng::Collider& other) override;

    static void describe(eng::Describe<BulletDetection>& d) {
        d.field("bullet", &BulletDetection::bullet).field("dmg", &BulletDetection::dmg);
    }

private:
    void takeAway(eng::SceneObject& other);
    bool seen_ = false;
};

}  // namespace rotline
