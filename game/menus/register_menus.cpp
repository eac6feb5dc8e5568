#include "game/menus/register_menus.h"

#include "engine/core/registry.h"
#include "game/menus/animationwork.h"
#include "game/menus/dont_destroy.h"
#include "game/menus/loading_scene.h"
#include "game/menus/quick_play.h"

namespace rotline {

void registerMenusComponents(eng::Registry& registry) {
    registry.add<LoadingScene>("LoadingScene");
    registry.add<DontDestroy>("DontDestroy");
    registry.add<Animationwork>("Animationwork");
    registry.add<QuickPlay>("QuickPlay");
}

}  // namespace rotline
