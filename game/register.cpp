#include "game/register.h"

#include "engine/core/registry.h"
#include "engine/ui/register_ui.h"
#include "game/enemies/register_enemies.h"
#include "game/menus/register_menus.h"
#include "game/progress/register_progress.h"

namespace rotline {

void registerGameComponents(eng::Registry& registry) {
    // Registering twice is harmless, but the reset hooks must only be added once.
    static bool done = false;
    if (done) return;
    done = true;
    eng::ui::registerUiComponents(registry);
    registerProgressComponents(registry);
    registerEnemiesComponents(registry);
    registerMenusComponents(registry);
}

}  // namespace rotline
