/*
 * Searches for the player at intervals and reports the result to the hub as a target set or a
 * target lost. Each search first collects colliders on PlayerLayer within DetectRadius, then tests
 * those with the player tag by a line from the head, stopping at the first one seen. The hub's
 * death event disables the component, which ends the searches.
 */
#include "game/enemies/enemy_detection.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/enemies/nav_polling.h"
#include "game/progress/game_manager_references.h"

namespace rotline {

void Enemy_Detection::onEnable() {
    EnemyMaster = getComponent<Enemy_Master>();
    MyTransform = &transform();
    if (!Head) Head = &transform();
    animator_ = getComponent<eng::Animator>();
    // Drawn again at every enable, replacing any value set before; differing intervals keep a
    // crowd from searching in step.
    CheckRate = eng::Random::current().range(0.08f, 1.2f);
    EnemyMaster->EventEnemyDie.subscribe(this, &Enemy_Detection::DisableThis);
}

void Enemy_Detection::OnDisableThis() {
    if (EnemyMaster) EnemyMaster->EventEnemyDie.unsubscribe(this, &Enemy_Detection::DisableThis);
}

void Enemy_Detection::CarryOutDetection() {
    if (!pollDue(NextCheck, CheckRate)) return;
    std::vector<eng::Collider*> found = eng::Physics::overlapSphere(MyTransform->position(), DetectRadius, PlayerLayer);
    if (found.empty()) {
        EnemyMaster->CallEventEnemyLossTarget();
        return;
    }
    // A seen player is announced at every search; one hidden before it counts as lost first.
    for (eng::Collider* c : found)
        if (c->object().compareTag(GameManager_References::_PlayerTag) && CanPotentialTargetBeSeen(&c->transform())) return;
}

bool Enemy_Detection::CanPotentialTargetBeSeen(eng::Ref<eng::Transform> PotentialTarget) {
    // Out of the player's sight the head may not have been posed this frame yet.
    if (animator_) animator_->poseNow();
    // The first thing hit must be the target itself: a wall in between gives another transform,
    // and a line that hits nothing also counts as unseen. SightLayer therefore has to include the
    // player as well as whatever blocks the view.
    if (eng::Physics::linecast(Head->position(), PotentialTarget->position(), hit, SightLayer) &&
        hit.transform == PotentialTarget) {
        EnemyMaster->CallEventEnemySetNavTarget(PotentialTarget);
        return true;
    }
    EnemyMaster->CallEventEnemyLossTarget();
    return false;
}

}  // namespace rotline
