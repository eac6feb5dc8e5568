#pragma once
#include "engine/anim/animator.h"
#include "engine/core/describe.h"
#include "engine/physics/contact.h"
#include "engine/physics/layer_mask.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

// Sight: looks for the player in a sphere around the enemy and, through a clear line
// from the head, tells the hub it has a target or has lost it.
class Enemy_Detection : public eng::Component {
public:
    eng::Ref<Enemy_Master> EnemyMaster;
    eng::Ref<eng::Transform> MyTransform;
    eng::Ref<eng::Transform> Head;
    eng::LayerMask PlayerLayer;
    eng::LayerMask SightLayer;
    float CheckRate = 0;
    float NextCheck = 0;
    float DetectRadius = 80;
    eng::RaycastHit hit;

    void onEnable() override;
    void onDisable() override { OnDisableThis(); }
    void onFrame() override { CarryOutDetection(); }
    void CarryOutDetection();
    bool CanPotentialTargetBeSeen(eng::Ref<eng::Transform> PotentialTarget);
    void DisableThis() { setEnabled(false); }
    void OnDisableThis();

    static void describe(eng::Describe<Enemy_Detection>& d) {
        d.field("EnemyMaster", &Enemy_Detection::EnemyMaster)
            .field("MyTransform", &Enemy_Detection::MyTransform)
            .field("Head", &Enemy_Detection::Head)
            .field("PlayerLayer", &Enemy_Detection::PlayerLayer)
            .field("SightLayer", &Enemy_Detection::SightLayer)
            .field("CheckRate", &Enemy_Detection::CheckRate)
            .field("NextCheck", &Enemy_Detection::NextCheck)
            .field("DetectRadius", &Enemy_Detection::DetectRadius)
            .op("CarryOutDetection", &Enemy_Detection::CarryOutDetection)
            .op("CanPotentialTargetBeSeen", &Enemy_Detection::CanPotentialTargetBeSeen)
            .op("DisableThis", &Enemy_Detection::DisableThis)
            .op("OnDisableThis", &Enemy_Detection::OnDisableThis);
    }

private:
    eng::Ref<eng::Animator> animator_;  // poses the head
};

}  // namespace rotline
