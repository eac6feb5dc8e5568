/*
 * Runs an enemy through a loop of walking, shooting and fleeing, steered by TargetFound and
 * ShotFired. While walking it casts a ray ahead for the player; a hit leads to Shoot, which takes
 * health directly and starts the flight. Hide keeps it running until the player is far enough
 * away, then clears both flags so the walk resumes. PlayerObject and Am must be set before the
 * first frame.
 */
#include "game/enemies/enemy_ai.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/player/player_move_sscript.h"

namespace rotline {

void EnemyAI::describe(eng::Describe<EnemyAI>& d) {
    d.field("Walkmoveforce", &EnemyAI::Walkmoveforce)
        .field("RunMoveForce", &EnemyAI::RunMoveForce)
        .field("MoveForce", &EnemyAI::MoveForce)
        .field("WhatisPlayer", &EnemyAI::WhatisPlayer)
        .field("WhatisObstacle", &EnemyAI::WhatisObstacle)
        .field("rbody", &EnemyAI::rbody)
        .field("WalkCheckDist", &EnemyAI::WalkCheckDist)
        .field("moveDir", &EnemyAI::moveDir)
        .field("TargetFound", &EnemyAI::TargetFound)
        .field("ShootRate", &EnemyAI::ShootRate)
        .field("ShootTimeStamp", &EnemyAI::ShootTimeStamp)
        .field("PlayerObject", &EnemyAI::PlayerObject)
        .field("DistanceFromTarget", &EnemyAI::DistanceFromTarget)
        .field("SafeDistance", &EnemyAI::SafeDistance)
        .field("ShotFired", &EnemyAI::ShotFired)
        .field("RunTrunRate", &EnemyAI::RunTrunRate)
        .field("RunTurnTimeStamp", &EnemyAI::RunTurnTimeStamp)
        .field("RunTurnDistCheck", &EnemyAI::RunTurnDistCheck)
        .field("Am", &EnemyAI::Am)
        .field("Walk", &EnemyAI::Walk)
        .field("Attack2", &EnemyAI::Attack2)
        .field("Run", &EnemyAI::Run);
}

namespace {
float now() { return static_cast<float>(eng::Time::time()); }
float drawTurnRate() { return eng::Random::current().range(0.5f, 1.5f); }
}  // namespace

void EnemyAI::onStart() {
    rbody = getComponent<eng::Rigidbody>();
    moveDir = ChooseDirection();
    face();
    MoveForce = Walkmoveforce;
    RunTrunRate = drawTurnRate();
}

void EnemyAI::onFrame() {
    if (TargetFound) Shoot();
    else LookForTarget();
    // Measured after the state's work, so Hide decides on the distance from the frame before.
    DistanceFromTarget = distance(transform().position(), PlayerObject->transform().position());
}

void EnemyAI::face() { transform().setRotation(eng::Quat::lookRotation(moveDir)); }

bool EnemyAI::obstacleWithin(eng::Vec3 direction, float distance) const {
    return eng::Physics::raycast(transform().position(), direction, distance, WhatisObstacle);
}

void EnemyAI::LookForTarget() {
    Move();
    // Cast after Move, so a turn made this frame already aims the ray.
    TargetFound =
        eng::Physics::raycast(transform().position(), transform().forward(), eng::PhysicsWorld::kInfinity, WhatisPlayer);
}

void EnemyAI::Move() {
    Am->play(Walk.name);
    rbody->setVelocity(moveDir * MoveForce);
    if (obstacleWithin(transform().forward(), WalkCheckDist)) {
        moveDir = ChooseDirection();
        face();
    }
}

void EnemyAI::Shoot() {
    if (ShotFired) {
        Hide();
        return;
    }
    // After a shot at 10 s with a ShootRate of 2, the next must come later than 12 s, even if the
    // player is found again sooner.
    if (now() <= ShootTimeStamp) return;
    eng::logInfo("Shoot");
    startSequence(ShotSequence());
    Am->play(Run.name);
    // No fallback when the player lacks the mover: an error line naming this enemy.
    eng::Ref<PlayerMoveSscript>(PlayerObject->getComponent<PlayerMoveSscript>())->Hp -= 30;
    ShotFired = true;
    MoveForce = RunMoveForce;
    moveDir = ChooseDirection();
    face();
    ShootTimeStamp = now() + ShootRate;
}

void EnemyAI::Hide() {
    if (DistanceFromTarget < SafeDistance) {
        RunToHide();
        return;
    }
    // ShootTimeStamp is left alone, so a new sighting still waits out the rate.
    ShotFired = false;
    TargetFound = false;
    MoveForce = Walkmoveforce;
    moveDir = ChooseDirection();
    face();
}

void EnemyAI::RunToHide() {
    Am->play(Run.name);
    rbody->setVelocity(moveDir * MoveForce);
    // Turns are spaced by a random delay: one at 10 s that draws 0.8 allows the next after 10.8 s.
    // The right side is tested first, so with both sides blocked the enemy goes left.
    if (now() <= RunTurnTimeStamp) return;
    eng::Vec3 right = transform().right();
    if (obstacleWithin(right, RunTurnDistCheck)) moveDir = -right;
    else if (obstacleWithin(-right, RunTurnDistCheck)) moveDir = right;
    else moveDir = ChooseDirectionLR();
    face();
    RunTrunRate = drawTurnRate();
    RunTurnTimeStamp = now() + RunTrunRate;
}

// Choices are relative to the present facing, so callers follow with face() to keep body and
// moveDir in step. Forward may come up; Move then draws again next frame if the obstacle is still
// in range.
eng::Vec3 EnemyAI::ChooseDirection() {
    switch (eng::Random::current().range(0, 4)) {
        case 0: return transform().forward();
        case 1: return -transform().forward();
        case 2: return transform().right();
        default: return -transform().right();
    }
}

eng::Vec3 EnemyAI::ChooseDirectionLR() {
    return eng::Random::current().range(0, 2) == 0 ? transform().right() : -transform().right();
}

eng::Sequence EnemyAI::ShotSequence() {
    eng::logInfo("play");
    Am->play(Attack2.name);
    // The wait suspends only this sequence; onFrame goes on hiding or walking meanwhile.
    co_await eng::wait(5);
    Am->stop(Attack2.name);
    co_await eng::nextFrame();
}

}  // namespace rotline
