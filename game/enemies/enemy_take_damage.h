#pragma once
#include "engine/core/describe.h"
#include "game/enemies/enemy_master.h"
#include "game/health/damage_slivers.h"

namespace rotline {

// The one place weapons hurt an enemy: scales the damage and hands it to the hub. Guns
// call it directly; strikes, blades, fires and arrows reach it through "Damage".
class Enemy_TakeDamage : public eng::Component {
public:
    eng::Ref<Enemy_Master> EnemyMaster;
    int damagemultiplier = 1;
    bool ShouldRemoveCollider = false;

    void onEnable() override;
    void onDisable() override;
    void ProcessDamage(int damage);
    // A zone's damage comes in slivers of a point per physics step: whole points go on
    // at once, the rest is kept for the next sliver.
    void Damage(float damage);
    void RemoveThis();

    static void describe(eng::Describe<Enemy_TakeDamage>& d) {
        d.field("EnemyMaster", &Enemy_TakeDamage::EnemyMaster)
            .field("damagemultiplier", &Enemy_TakeDamage::damagemultiplier)
            .field("ShouldRemoveCollider", &Enemy_TakeDamage::ShouldRemoveCollider)
            .op("ProcessDamage", &Enemy_TakeDamage::ProcessDamage)
            .op("Damage", &Enemy_TakeDamage::Damage)
            .op("RemoveThis", &Enemy_TakeDamage::RemoveThis);
    }

private:
    DamageSlivers slivers_;
};

}  // namespace rotline
