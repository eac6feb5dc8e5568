#pragma once
#include <functional>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace rotline {

class Preferences;

// The weapon shop: buys weapons, bombs and ammunition with cash and equips a weapon.
// A buy button's price is the name of its first child.
class PurchaseWeapon : public eng::Component {
public:
    eng::Ref<eng::ui::Text> Cash;
    eng::Ref<eng::ui::Text> Ammo;
    eng::Ref<eng::ui::Button> Oldequipbtn;
    eng::Ref<eng::SceneObject> ThanksPanel;
    eng::Ref<eng::SceneObject> Level_Panel;
    eng::Ref<eng::SceneObject> WeaponsPanel;
    eng::SoundRef BtnClickClip;
    eng::Ref<eng::AudioSource> srcBtnClick;
    static eng::Ref<PurchaseWeapon> instance;

    void onCreate() override;

    void PurWeaponCash(eng::SceneObject* WeaponId);
    void Purbombwithcash(eng::SceneObject* WeaponId);
    void PurBulletsWithCash(eng::SceneObject* WeaponId);
    void EquipWeapon(eng::SceneObject* weaponId);
    void BackPanel(eng::SceneObject* disable);
    void PlaySound();
    void Setcorrect(eng::SceneObject* WeaponId);

    static void describe(eng::Describe<PurchaseWeapon>& d) {
        d.field("Cash", &PurchaseWeapon::Cash)
            .field("Ammo", &PurchaseWeapon::Ammo)
            .field("Oldequipbtn", &PurchaseWeapon::Oldequipbtn)
            .field("ThanksPanel", &PurchaseWeapon::ThanksPanel)
            .field("Level_Panel", &PurchaseWeapon::Level_Panel)
            .field("WeaponsPanel", &PurchaseWeapon::WeaponsPanel)
            .field("BtnClickClip", &PurchaseWeapon::BtnClickClip)
            .field("srcBtnClick", &PurchaseWeapon::srcBtnClick)
            .op("PurWeaponCash", &PurchaseWeapon::PurWeaponCash)
            .op("Purbombwithcash", &PurchaseWeapon::Purbombwithcash)
            .op("PurBulletsWithCash", &PurchaseWeapon::PurBulletsWithCash)
            .op("EquipWeapon", &PurchaseWeapon::EquipWeapon)
            .op("BackPanel", &PurchaseWeapon::BackPanel)
            .op("PlaySound", &PurchaseWeapon::PlaySound)
            .op("Setcorrect", &PurchaseWeapon::Setcorrect);
    }

private:
    void showCash();
};

// A buy button's price: the name of its first child, as a decimal number; -1 for none.
int buyButtonPrice(const eng::SceneObject& buyButton);

// Takes the price of a buy button and hands over the goods
// in one commit; false, with no change, when the price is unreadable or more than the
// player has.
bool payFor(const eng::SceneObject& buyButton, const std::function<void(Preferences&)>& goods);

}  // namespace rotline
