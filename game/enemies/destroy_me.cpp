/*
 * Counts frame time, then destroys the whole object, not just this component.
 */
#include "game/enemies/destroy_me.h"

#include "engine/core/world.h"

namespace rotline {

void destroyMe::onFrame() {
    timer += eng::Time::deltaTime();
    if (timer >= deathtimer) eng::World::current().destroy(object());
}

}  // namespace rotline
