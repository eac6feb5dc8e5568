/*
 * Each frame, an enemy with its target in range turns to it about the vertical axis only, raises
 * the hub's attack event and calls Fire. The event therefore goes out on every such frame, while a
 * shot leaves only when EnemyShot finds one due. The target is looked up once, at start, by the
 * "Player" tag.
 */
#pragma once
#include "engine/core/describe.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/templates.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

// The simpler shooting enemy: turns to the player and fires whenever the player is
// within 20 metres. It has no death handling of its own.
class Enemy_Rotation : public eng::Component {
public:
    // The limit itself is out of range: at exactly 20 the enemy neither turns nor fires.
    static constexpr float kFireRange = 20;

    // Filled in onStart if a tagged player is found; while it is empty, onFrame does nothing.
    eng::Ref<eng::Transform> target;
    int moveSpeed = 0;
    int rotationSpeed = 0;
    eng::Ref<Enemy_Master> EnemyMaster;
    float AttackRange = 3.5f;
    eng::Ref<eng::Camera> cam;
    // Handed to a new EnemyShot for each shot, together with hit, bullet and Bullet_Emitter.
    eng::Ref<eng::ParticleSystem> muzzleflash;
    eng::TemplateRef hit;
    // Given to EnemyShot::due, whose answer decides whether Fire goes on.
    float NextFire = 0;
    eng::Ref<eng::Transform> myTransform;
    eng::TemplateRef bullet;
    eng::Ref<eng::SceneObject> Bullet_Emitter;
    float enemyAttackRate = 1;
    float enemyCooldown = 0;
    int ammoCount = 20;
    float fireRate = 0.05f;

    void onCreate() override { myTransform = &transform(); }
    void onStart() override;
    void onFrame() override;
    // Needs a target: onFrame calls it only after checking that there is one in range.
    void Fire();

    static void describe(eng::Describe<Enemy_Rotation>& d) {
        d.field("target", &Enemy_Rotation::target)
            .field("moveSpeed", &Enemy_Rotation::moveSpeed)
            .field("rotationSpeed", &Enemy_Rotation::rotationSpeed)
            .field("EnemyMaster", &Enemy_Rotation::EnemyMaster)
            .field("AttackRange", &Enemy_Rotation::AttackRange)
            .field("cam", &Enemy_Rotation::cam)
            .field("muzzleflash", &Enemy_Rotation::muzzleflash)
            .field("hit", &Enemy_Rotation::hit)
            .field("NextFire", &Enemy_Rotation::NextFire)
            .field("myTransform", &Enemy_Rotation::myTransform)
            .field("bullet", &Enemy_Rotation::bullet)
            .field("Bullet_Emitter", &Enemy_Rotation::Bullet_Emitter)
            .field("enemyAttackRate", &Enemy_Rotation::enemyAttackRate)
            .field("enemyCooldown", &Enemy_Rotation::enemyCooldown)
            .field("ammoCount", &Enemy_Rotation::ammoCount)
            .field("fireRate", &Enemy_Rotation::fireRate)
            .op("Fire", &Enemy_Rotation::Fire);
    }
};

}  // namespace rotline
