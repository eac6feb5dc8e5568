/*
 * Walks the direct children, reads from the stored settings which weapons are owned, and hands the
 * shop the equip button of the equipped one.
 */
#include "game/menus/check_all.h"

#include "engine/core/transform.h"
#include "engine/store/settings_service.h"
#include "engine/ui/button.h"
#include "game/menus/my_references.h"
#include "game/menus/purchase_weapon.h"
#include "game/progress/preferences.h"

namespace rotline {

void CheckAll::onEnable() {
    eng::StoredSettings& stored = eng::Settings::current();
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        auto* entry = transform().child(i).object().getComponent<MyReferences>();
        // An entry with an AreaId is not a weapon entry and is left as it is.
        if (!entry || !entry->AreaId.empty()) continue;
        // The buy button's object name is the settings key, so renaming the object loses the
        // purchase. A missing key reads as 0, not owned.
        if (entry->CashBtn && stored.getInt(entry->CashBtn->name, 0) == 1) {
            entry->CashBtn->setActive(false);
            entry->EquipBtn->setActive(true);
            entry->TickButton->setActive(true);
        }
        PurchaseWeapon* shop = PurchaseWeapon::instance.get();
        if (shop && Preferences::Instance().EquipWeaponId() == entry->EquipBtn->name)
            shop->Oldequipbtn = eng::Ref<eng::ui::Button>(entry->EquipBtn->getComponent<eng::ui::Button>());
    }
}

}  // namespace rotline
