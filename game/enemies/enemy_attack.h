#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/render/particle_system.h"
#include "engine/scene/templates.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

// What the melee and the gun attack share: the target sight announced, the range check
// once per AttackRate, and the blow that the attack animation runs at its strike.
class EnemyAttacker : public eng::Component {
public:
    eng::Ref<Enemy_Master> EnemyMaster;
    eng::Ref<eng::Transform> AttackTarget;
    eng::Ref<eng::Transform> MyTransform;
    float AttackRate = 1;
    float NextAttack = 0;
    float AttackRange = 3.5f;
    int AttackDamage = 10;
    std::string attackerName;  // on the game-over card when this attack kills: "a walker"

    void onEnable() override;
    void onDisable() override;
    void onFrame() override { TryToAttack(); }
    void TryToAttack();
    void OnEnemyAttack();
    void SetAttackTarget(eng::Ref<eng::Transform> targettransform) { AttackTarget = targettransform; }
    void DisableThis() { setEnabled(false); }

protected:
    template <class C>
    static void describeAttack(eng::Describe<C>& d) {
        d.field("EnemyMaster", &EnemyAttacker::EnemyMaster)
            .field("AttackTarget", &EnemyAttacker::AttackTarget)
            .field("MyTransform", &EnemyAttacker::MyTransform)
            .field("AttackRate", &EnemyAttacker::AttackRate)
            .field("NextAttack", &EnemyAttacker::NextAttack)
            .field("AttackRange", &EnemyAttacker::AttackRange)
            .field("AttackDamage", &EnemyAttacker::AttackDamage)
            .field("attackerName", &EnemyAttacker::attackerName)
            .op("TryToAttack", &EnemyAttacker::TryToAttack)
            .op("OnEnemyAttack", &EnemyAttacker::OnEnemyAttack)
            .op("SetAttackTarget", &EnemyAttacker::SetAttackTarget)
            .op("DisableThis", &EnemyAttacker::DisableThis);
    }
    // The gun turns before the attack is raised and shoots after it.
    virtual void aim() {}
    virtual void shoot() {}
    // Hurts the player through the hub it is meant for; nothing when the target has none.
    virtual void hurt(eng::SceneObject& target) = 0;
    void showHitOnScreen() const;

private:
    bool inRange() const;
};

// Melee: the blow lands on the target's Player_Health2.
class Enemy_Attack : public EnemyAttacker {
public:
    static void describe(eng::Describe<Enemy_Attack>& d) { describeAttack(d); }

protected:
    void hurt(eng::SceneObject& target) override;
};

// Gun: each attack also fires a shot, which is only for show; the blow raises the
// damage on the target's Player_Master.
class Enemy_GunAttack : public EnemyAttacker {
public:
    float NextFire = 0;
    eng::TemplateRef hit;
    eng::TemplateRef bullet;
    eng::Ref<eng::SceneObject> Bullet_Emitter;
    eng::Ref<eng::ParticleSystem> muzzleflash;
    float enemyCooldown = 0;
    float enemyAttackRate = 1;

    void Fire();

    static void describe(eng::Describe<Enemy_GunAttack>& d) {
        describeAttack(d);
        d.field("NextFire", &Enemy_GunAttack::NextFire)
            .field("hit", &Enemy_GunAttack::hit)
            .field("bullet", &Enemy_GunAttack::bullet)
            .field("Bullet_Emitter", &Enemy_GunAttack::Bullet_Emitter)
            .field("muzzleflash", &Enemy_GunAttack::muzzleflash)
            .field("enemyCooldown", &Enemy_GunAttack::enemyCooldown)
            .field("enemyAttackRate", &Enemy_GunAttack::enemyAttackRate)
            .op("Fire", &Enemy_GunAttack::Fire);
    }

protected:
    void aim() override;
    void shoot() override { Fire(); }
    void hurt(eng::SceneObject& target) override;
};

// A shot as the gun enemies fire it, once the caller has found it due (the game time
// past NextFire): a bullet from the muzzle, an impact where a ray from `from` along
// the muzzle meets something, the muzzle flash, and the cooldown stamped.
struct EnemyShot {
    const eng::TemplateRef& bullet;
    const eng::TemplateRef& hit;
    const eng::Ref<eng::SceneObject>& Bullet_Emitter;
    const eng::Ref<eng::ParticleSystem>& muzzleflash;
    float& enemyCooldown;
    float enemyAttackRate;

    static bool due(float NextFire);
    void fire(eng::Vec3 from) const;
};

// Turns an object about its own axes by the first three parts of its rotation
// quaternion read as degrees, plus `yaw`: the shooters' odd sway between shots.
void swayAfterShot(eng::Transform& t, float yaw);

}  // namespace rotline
