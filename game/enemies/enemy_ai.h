#pragma once
#include "engine/anim/animation.h"
#include "engine/core/describe.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"

namespace rotline {

// A self-contained enemy on a rigid body: walks straight, turns at obstacles, shoots
// the player it sees straight ahead, then runs and dodges until the player is far.
class EnemyAI : public eng::Component {
public:
    float Walkmoveforce = 0;
    float RunMoveForce = 0;
    float MoveForce = 0;
    eng::LayerMask WhatisPlayer;
    eng::LayerMask WhatisObstacle;
    eng::Ref<eng::Rigidbody> rbody;
    float WalkCheckDist = 0;
    eng::Vec3 moveDir;
    bool TargetFound = false;
    float ShootRate = 0;
    float ShootTimeStamp = 0;
    eng::Ref<eng::SceneObject> PlayerObject;
    float DistanceFromTarget = 0;
    float SafeDistance = 0;
    bool ShotFired = false;
    float RunTrunRate = 0;
    float RunTurnTimeStamp = 0;
    float RunTurnDistCheck = 0;
    eng::Ref<eng::Animation> Am;
    eng::ClipRef Walk;
    eng::ClipRef Attack2;
    eng::ClipRef Run;

    void onStart() override;
    void onFrame() override;
    void LookForTarget();
    void Move();
    void Shoot();
    void Hide();
    void RunToHide();
    eng::Vec3 ChooseDirection();
    eng::Vec3 ChooseDirectionLR();

    static void describe(eng::Describe<EnemyAI>& d);

private:
    void face();
    bool obstacleWithin(eng::Vec3 direction, float distance) const;
    eng::Sequence ShotSequence();
};

}  // namespace rotline
