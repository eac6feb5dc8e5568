/*
 * Declares the listener that drives an enemy's animator from the hub's events. The handlers are
 * public and registered by name in describe, while the animator check they share stays private.
 */
#pragma once
#include "engine/anim/animator.h"
#include "engine/core/describe.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

// Turns the hub's events into the animator's parameters.
class Enemy_Animations : public eng::Component {
public:
    eng::Ref<Enemy_Master> EnemyMaster;
    eng::Ref<eng::Animator> MyAnimator;

    void onEnable() override;
    void onDisable() override;

    void SetAnimationToWalk();
    void SetAnimationToIdle();
    void SetAnimationToAttack();
    // Takes an int only to match the damage event it is subscribed to; the amount does not change
    // the animation.
    void SetAnimationTohit(int dummy);
    void SetAnimationToDie();

    static void describe(eng::Describe<Enemy_Animations>& d) {
        d.field("EnemyMaster", &Enemy_Animations::EnemyMaster)
            .field("MyAnimator", &Enemy_Animations::MyAnimator)
            .op("SetAnimationToWalk", &Enemy_Animations::SetAnimationToWalk)
            .op("SetAnimationToIdle", &Enemy_Animations::SetAnimationToIdle)
            .op("SetAnimationToAttack", &Enemy_Animations::SetAnimationToAttack)
            .op("SetAnimationTohit", &Enemy_Animations::SetAnimationTohit)
            .op("SetAnimationToDie", &Enemy_Animations::SetAnimationToDie);
    }

private:
    // Null when the animator is unset or disabled, so callers must test the result.
    eng::Animator* animator() const;
};

}  // namespace rotline
