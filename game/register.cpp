#include "game/register.h"

#include "engine/core/registry.h"
#include "game/enemies/register_enemies.h"
#include "game/progress/register_progress.h"

namespace rotline {

void registerGameComponents(eng::Registry& registry) {
    // Registering twice is harmless, but the reset hooks must only be added once.
    static bool done = false;
    if (done) return;
    done = true;
    registerProgressComponents(registry);
    registerEnemiesComponents(registry);
}

}  // namespace rotline
