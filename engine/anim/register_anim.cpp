/*
 * Registers the Animation and Animator components under those same names in the given registry.
 */
#include "engine/anim/register_anim.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/registry.h"

namespace eng {

void registerAnimComponents(Registry& registry) {
    registry.add<Animation>("Animation");
    registry.add<Animator>("Animator");
}

}  // namespace eng
