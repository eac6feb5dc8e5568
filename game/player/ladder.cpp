/*
 * While the player stays in the trigger, writes the climbing line, the nearest height on it and
 * the facing into the playercontroller; leaving clears only climbladder, so the other values stay
 * as last written.
 */
#include "game/player/ladder.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/player/playercontroller.h"

namespace rotline {
namespace {

playercontroller* climber(eng::Collider& other) {
    return other.object().compareTag("Player") ? other.object().getComponent<playercontroller>() : nullptr;
}

}  // namespace

// Direction and rotation are taken once, whereas pointAtHeight reads both ends at each call, so a
// ladder moved after its start would give values that disagree.
void Ladder::onStart() {
    myrotation = transform().rotation();
    direction = (ladderTop->position() - ladderBottom->position()).normalized();
}

eng::Vec3 Ladder::pointAtHeight(float y) const {
    eng::Vec3 bottom = ladderBottom->position();
    eng::Vec3 delta = ladderTop->position() - bottom;
    float across = std::sqrt(delta.x * delta.x + delta.z * delta.z);
    // A plumb ladder has only its foot to offer; one without any rise would divide by zero.
    if (across == 0 || delta.y == 0) return {bottom.x, y, bottom.z};
    // Similar triangles: from (0, 0, 0) to (3, 10, 4) across is 5, so y = 4 gives b = 2 and the
    // point (1.2, 4, 1.6). Heights beyond the ends are not clamped; the line simply continues.
    float b = across * (y - bottom.y) / delta.y;
    return {bottom.x + delta.x * b / across, y, bottom.z + delta.z * b / across};
}

void Ladder::onTriggerStay(eng::Collider& other) {
    playercontroller* player = climber(other);
    if (!player) return;
    player->climbdirection = direction;
    player->climbladder = true;
    player->ladderposition = pointAtHeight(other.transform().position().y);
    player->ladderforward = -transform().forward();
    player->ladderRotation = myrotation;
}

void Ladder::onTriggerExit(eng::Collider& other) {
    if (playercontroller* player = climber(other)) player->climbladder = false;
}

}  // namespace rotline
