/*
 * Carries the events through which an enemy's sight, attack, health and animation work together. A
 * seen player is announced as the nav target, which the attack stores; an attack raised in range
 * triggers the animation; damage lowers the health, which raises the death event when it runs out.
 * Listeners subscribe when enabled and must unsubscribe when disabled.
 */
#pragma once
#include "engine/core/describe.h"
#include "engine/core/event.h"

namespace rotline {

// The hub on an enemy's root: its components never call each other, they raise and
// hear these events, and share the three pieces of state below.
class Enemy_Master : public eng::Component {
public:
    using GeneralEventHandler = eng::Event<>;
    using HealthEventHandler = eng::Event<int>;
    using NavTargetEeventHandler = eng::Event<eng::Ref<eng::Transform>>;

    // The attack clears this after each attack it raises.
    bool isOnRoute = false;
    bool isNavPaused = false;
    // Empty while the enemy has no target.
    eng::Ref<eng::Transform> MyTarget;

    GeneralEventHandler EventEnemyDie;
    GeneralEventHandler EventEnemyWalking;
    GeneralEventHandler EventEnemyReachedNavTarget;
    GeneralEventHandler EventEnemyAttack;
    // Raised at every search that fails, not only when a target was held, so handlers must bear
    // repeats.
    GeneralEventHandler EventEnemyLossTarget;
    // Carries the amount to take off, not the health that remains.
    HealthEventHandler EventEnemyDeductHealth;
    NavTargetEeventHandler EventEnemySetNavTarget;

    void CallEventEnemyDie() { EventEnemyDie.raise(); }
    void CallEventEnemyWalking() { EventEnemyWalking.raise(); }
    void CallEventEnemyReachedNavTarget() { EventEnemyReachedNavTarget.raise(); }
    void CallEventEnemyAttack() { EventEnemyAttack.raise(); }
    // Raise first, then change the state: handlers still see the old target.
    void CallEventEnemyLossTarget() {
        EventEnemyLossTarget.raise();
        MyTarget.reset();
    }
    void CallEventEnemyDeductHealth(int health) { EventEnemyDeductHealth.raise(health); }
    void CallEventEnemySetNavTarget(eng::Ref<eng::Transform> targtransform) {
        // A player who stays in sight is announced again at every search, so handlers get the same
        // target repeatedly. While they run, MyTarget is still the earlier one; they should use
        // the argument.
        EventEnemySetNavTarget.raise(targtransform);
        MyTarget = targtransform;
    }

    static void describe(eng::Describe<Enemy_Master>& d) {
        d.field("isOnRoute", &Enemy_Master::isOnRoute)
            .field("isNavPaused", &Enemy_Master::isNavPaused)
            .field("MyTarget", &Enemy_Master::MyTarget)
            .op("CallEventEnemyDie", &Enemy_Master::CallEventEnemyDie)
            .op("CallEventEnemyWalking", &Enemy_Master::CallEventEnemyWalking)
            .op("CallEventEnemyReachedNavTarget", &Enemy_Master::CallEventEnemyReachedNavTarget)
            .op("CallEventEnemyAttack", &Enemy_Master::CallEventEnemyAttack)
            .op("CallEventEnemyLossTarget", &Enemy_Master::CallEventEnemyLossTarget)
            .op("CallEventEnemyDeductHealth", &Enemy_Master::CallEventEnemyDeductHealth);
    }
};

}  // namespace rotline
