/*
 * Turns presses in the shop into changes of the stored preferences and then of the screen. The
 * weapon, bomb and ammunition buys all go through payFor, which reads the price off the button,
 * checks the cash and runs the caller's lambda for the goods. Only when it returns true do they
 * redraw the cash and change buttons or panels. Equipping has no price, so it writes to the
 * preferences directly.
 */
#include "game/menus/purchase_weapon.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/store/settings_service.h"
#include "game/menus/click_sound.h"
#include "game/menus/my_references.h"
#include "game/menus/name_number.h"
#include "game/progress/preferences.h"

namespace rotline {
namespace {

// A price child that is not a decimal number would make the buy guess a price, so
// the buy is refused with one warning naming the button.
std::optional<int> priceOf(const eng::SceneObject& buyButton) {
    const int price = buyButtonPrice(buyButton);
    if (price < 0) {
        eng::logWarn("shop: [" + buyButton.path() + "] has no decimal price as the name of its first child; nothing bought");
        return std::nullopt;
    }
    return price;
}

}  // namespace

// The child count is tested first, so a button with no children gives -1 instead of reaching for
// child 0. A first child named "250" gives 250.
int buyButtonPrice(const eng::SceneObject& buyButton) {
    return buyButton.transform().childCount() ? nameAsNumber(buyButton.transform().child(0).object().name) : -1;
}

eng::Ref<PurchaseWeapon> PurchaseWeapon::instance;

void PurchaseWeapon::onCreate() {
    srcBtnClick = addClickSource(*this);
    // The reset in register_menus.cpp empties this static again.
    instance = eng::Ref<PurchaseWeapon>(this);
    Preferences& p = Preferences::Instance();
    // With nothing equipped yet, weapon 0 is stored, the one ShopTile counts as owned without a
    // purchase.
    if (p.EquipWeaponId().empty()) p.EquipWeaponId("weapon0");
    showCash();
}

void PurchaseWeapon::showCash() { Cash->text = std::to_string(Preferences::Instance().Cash()); }

// Each buy commits the price and the goods together: a kill between two separate
// saves would take the cash and lose what it paid for.
bool payFor(const eng::SceneObject& buyButton, const std::function<void(Preferences&)>& goods) {
    std::optional<int> price = priceOf(buyButton);
    if (!price || Preferences::Instance().Cash() < *price) return false;
    // Opened only after both refusals, so a refused buy writes nothing. It lasts until the return
    // and so spans the cash and the goods: whatever `goods` stores must be stored before it
    // returns. A price equal to the cash passes the test above and leaves 0.
    eng::StoredSettings::Scope transaction(eng::Settings::current());
    Preferences& p = Preferences::Instance();
    p.AddCash(-*price);
    goods(p);
    return true;
}

void PurchaseWeapon::PurWeaponCash(eng::SceneObject* WeaponId) {
    PlaySound();
    // Setcorrect fetches the preferences itself, so the lambda ignores its argument, but it still
    // runs inside payFor's transaction.
    if (!payFor(*WeaponId, [&](Preferences&) { Setcorrect(WeaponId); })) return;
    showCash();
    // The references sit on the button's parent. Without a parent or that component, the buy still
    // stands and only the button is hidden.
    auto* entry =
        WeaponId->transform().parent() ? WeaponId->transform().parent()->object().getComponent<MyReferences>() : nullptr;
    if (entry) {
        entry->EquipBtn->setActive(true);
        entry->TickButton->setActive(true);
    }
    WeaponId->setActive(false);
}

void PurchaseWeapon::Purbombwithcash(eng::SceneObject* WeaponId) {
    PlaySound();
    if (!payFor(*WeaponId, [](Preferences& p) { p.AddBomb(10); })) return;
    showCash();
    ThanksPanel->setActive(true);
}

void PurchaseWeapon::PurBulletsWithCash(eng::SceneObject* WeaponId) {
    if (!payFor(*WeaponId, [](Preferences& p) { p.AddTotalAmmo(500); })) return;
    showCash();
    Ammo->text = std::to_string(Preferences::Instance().TotalAmmo());
    ThanksPanel->setActive(true);
}

void PurchaseWeapon::EquipWeapon(eng::SceneObject* weaponId) {
    PlaySound();
    Preferences::Instance().EquipWeaponId(weaponId->name);
    // Must run before the next line replaces the reference, or the earlier button could no longer
    // be reached.
    if (Oldequipbtn) Oldequipbtn->interactable = true;
    Oldequipbtn = eng::Ref<eng::ui::Button>(weaponId->getComponent<eng::ui::Button>());
    WeaponsPanel->setActive(false);
    Level_Panel->setActive(true);
}

void PurchaseWeapon::BackPanel(eng::SceneObject* disable) { disable->setActive(false); }

void PurchaseWeapon::PlaySound() { playClick(srcBtnClick, BtnClickClip); }

void PurchaseWeapon::Setcorrect(eng::SceneObject* WeaponId) {
    const int n = Preferences::ShopWeaponNumber(WeaponId->name);
    if (n >= 0) Preferences::Instance().Weapon(n, 1);
}

}  // namespace rotline
