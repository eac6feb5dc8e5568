/*
 * Reads the preferences every frame, so tiles and buy buttons follow a purchase or a change of
 * weapon without PurchaseWeapon telling them. A name that yields no usable number makes either
 * component leave its object as it is.
 */
#include "game/menus/shop_states.h"

#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/name_number.h"
#include "game/menus/purchase_weapon.h"
#include "game/progress/preferences.h"

namespace rotline {
namespace {

void show(const eng::SceneObject& tile, const char* child, bool shown) {
    if (eng::Transform* t = tile.transform().find(child)) t->object().setActive(shown);
}

eng::ui::Text* labelOf(const eng::SceneObject& button) {
    return button.transform().childCount() ? button.transform().child(0).object().getComponent<eng::ui::Text>() : nullptr;
}

}  // namespace

void ShopTile::onFrame() {
    const int n = nameAsNumber(object().name);
    if (!Preferences::IsShopWeapon(n)) return;
    const Preferences& prefs = Preferences::Instance();
    // Weapon 0 counts as owned whatever is stored for it; the others need a stored 1.
    const bool owned = n == 0 || prefs.Weapon(n) == 1;
    const bool equipped = prefs.EquipWeaponId() == "weapon" + std::to_string(n);
    show(object(), "Lock", !owned);
    show(object(), "Owned", owned && !equipped);
    show(object(), "Equipped", equipped);
    if (eng::Transform* picture = object().transform().find("Picture"))
        if (auto* image = picture->object().getComponent<eng::ui::Image>())
            image->color = owned ? eng::Color{1, 1, 1, 1} : eng::Color{0.74f, 0.74f, 0.76f, 1};
}

// Saves the label and colour before onFrame first writes over them, since they are what it puts
// back once the cash suffices.
void PriceTag::onStart() {
    if (eng::ui::Text* label = labelOf(object())) offer_ = label->text;
    if (auto* image = getComponent<eng::ui::Image>()) color_ = image->color;
}

void PriceTag::onFrame() {
    const int price = buyButtonPrice(object());
    if (price < 0) return;
    // A price of 500 with 320 in cash gives 180 and the text "Need $180". Equal amounts give 0,
    // which leaves the button usable, in line with the test in payFor.
    const int missing = price - Preferences::Instance().Cash();
    if (auto* button = getComponent<eng::ui::Button>()) button->interactable = missing <= 0;
    if (auto* image = getComponent<eng::ui::Image>()) image->color = missing > 0 ? shortColor : color_;
    if (eng::ui::Text* label = labelOf(object())) label->text = missing > 0 ? goods + "Need $" + std::to_string(missing) : offer_;
}

}  // namespace rotline
