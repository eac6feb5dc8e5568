/*
 * Shares one static flag between instances: the first onCreate keeps its object across loads and
 * sets the flag, and later ones see it and destroy theirs.
 */
#include "game/progress/dont_destroy_on_load.h"

#include "engine/core/world.h"

namespace rotline {

bool DontDestroyOnLoad::created = false;

void DontDestroyOnLoad::onCreate() {
    eng::logInfo("Dont destroy : " + object().name);
    if (created) {
        eng::World::current().destroy(object());
        return;
    }
    eng::World::current().keepAcrossLoads(object());
    created = true;
}

}  // namespace rotline
