/*
 * Ties each menu component type to the string name the registry knows it by, and adds one reset
 * for the static references that two of them keep. The strings are written out by hand and not
 * derived from the types, so renaming a class does not rename its entry.
 */
#include "game/menus/register_menus.h"

#include "engine/core/registry.h"
#include "game/menus/animationwork.h"
#include "game/menus/check_all.h"
#include "game/menus/dont_destroy.h"
#include "game/menus/level_selection.h"
#include "game/menus/loading_scene.h"
#include "game/menus/main_menu_ui.h"
#include "game/menus/menu_backdrop.h"
#include "game/menus/model_stills.h"
#include "game/menus/my_references.h"
#include "game/menus/option_controls.h"
#include "game/menus/player_touch_layout.h"
#include "game/menus/purchase_weapon.h"
#include "game/menus/settings_page.h"
#include "game/menus/shop_states.h"
#include "game/menus/touch_layout_editor.h"
#include "game/menus/weapon_stats.h"

namespace rotline {

void registerMenusComponents(eng::Registry& registry) {
    registry.add<LoadingScene>("LoadingScene");
    registry.add<DontDestroy>("DontDestroy");
    registry.add<Animationwork>("Animationwork");
    registry.add<MainMenuUI>("MainMenuUI");
    registry.add<LevelSelection>("LevelSelection");
    registry.add<PurchaseWeapon>("PurchaseWeapon");
    registry.add<MyReferences>("MyReferences");
    registry.add<CheckAll>("CheckAll");
    registry.add<ModelStills>("ModelStills");
    registry.add<ShopTile>("ShopTile");
    registry.add<PriceTag>("PriceTag");
    registry.add<WeaponStats>("WeaponStats");
    registry.add<PlayerTouchLayout>("PlayerTouchLayout");
    registry.add<TouchLayoutEditor>("TouchLayoutEditor");
    registry.add<OptionSlider>("OptionSlider");
    registry.add<OptionChoice>("OptionChoice");
    registry.add<SettingsPage>("SettingsPage");
    registry.add<MenuBackdrop>("MenuBackdrop");
    // Static members last as long as the program, so they would otherwise still hold references
    // from before the reset. WeaponStats tests MainMenuUI::instance for null each frame and copes
    // with it being empty. A component added here with a static instance of its own needs a line
    // in this lambda too.
    registry.addReset([] {
        MainMenuUI::instance = {};
        PurchaseWeapon::instance = {};
    });
}

}  // namespace rotline
