#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace rotline {

class playercontroller;

// The weapons the player can hold, the shared ammunition reserve (element 0 of
// WeaponsAmmo, mirrored in the saved TotalAmmo), the grenades, their labels, the
// crosshair and the out-of-ammunition panel. Weapons are swapped by short sequences
// that tell them "doRetract" and "doNormal".
class weaponselector : public eng::Component {
public:
    static constexpr int kGrenadeSlot = 17;

    std::vector<eng::Ref<eng::Transform>> Weapons;
    std::vector<bool> HaveWeapons;
    std::vector<int> WeaponsAmmo;
    int selectgun = 0;
    int grenade = 0;
    float lastGrenade = 0;
    float selectInterval = 2;
    float nextselect = 2;
    int previousWeapon = 0;
    eng::SoundRef switchsound;
    eng::Ref<eng::AudioSource> myaudioSource;
    bool canswitch = false;
    bool hideweapons = false;
    bool oldhideweapons = false;
    eng::Ref<eng::ui::Text> ammotext;
    eng::Ref<eng::ui::Text> greandetext;
    int currentammo = 10;
    eng::Ref<eng::SceneObject> AIM;
    int oldAmmo = -1;
    int oldTotalAmmo = -1;
    eng::Ref<eng::ui::RectTransform> mycanvas;
    bool inventoryOn = false;
    eng::SoundRef uiswitchsound;
    eng::SoundRef uiswitchsound2;
    eng::Ref<eng::AudioSource> myaudio;
    eng::Color selectColor;
    eng::Color deselectColor;
    eng::Color selectedrowColor;
    eng::Vec2 selectedposition;
    eng::Vec2 vertical1;
    eng::Vec2 vertical2;
    eng::Vec2 horizontal1;
    eng::Vec2 horizontal2;
    eng::Ref<eng::SceneObject> weaponspriteprefab;
    int currentweapon = 0;
    int currentrow = 0;
    eng::Ref<eng::SceneObject> vUI1;
    eng::Ref<eng::SceneObject> vUI2;
    eng::Ref<eng::SceneObject> hUI1;
    eng::Ref<eng::SceneObject> hUI2;
    eng::Ref<eng::SceneObject> sUI;
    eng::Ref<eng::SceneObject> panelBackdrop;  // behind the cards while the panel shows, when set
    int hUI1number = 0;
    int hUI2number = 0;
    int vUI1number = 0;
    int vUI2number = 0;
    int weaponIndex = 0;
    bool oldinventoryOn = false;
    std::vector<std::vector<std::string>> categorieslist;
    eng::Ref<playercontroller> playercontrol;
    eng::Ref<eng::SceneObject> Grenade;
    eng::Ref<eng::SceneObject> AmmoEmpty;
    // Played, with a flash of the grenade label, when a throw is asked for with none left.
    eng::SoundRef noGrenadeSound;
    // The panel's card of a weapon shows its name and, on its child "Picture", its picture:
    // both in slot order.
    std::vector<std::string> weaponNames;
    std::vector<std::string> weaponPictures;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    int& reserve() { return WeaponsAmmo.at(0); }

    void PickAmmo(int weaponNumber, int amountAmmo);
    void InitCurrentWeaponAmmo(int amountAmmo);
    void UpdateCurrentWeaponAmmo(int amountAmmo);
    void ShowAmmoEmpty();
    void showAIM(bool show);
    void changeWeapon(int index);
    void ThrowGrenade();
    void startthrow();
    void comeBack();
    void playSwithSound();
    // A weapon found in the level beyond the shop's (the knife) joins the panel.
    void weaponFound(int slot);
    // A weapon lent for this scene alone (the weapon range's racks), owned or not: it joins
    // the panel and goes into the hand, and nothing of it is stored.
    void weaponLent(int slot);

    static void describe(eng::Describe<weaponselector>& d);

private:
    eng::Sequence select(int slot);
    eng::Sequence hide(int slot);
    eng::Sequence unhide(int slot);
    eng::Sequence grenadeSelect(int slot);
    void show(int slot);
    void retract(int slot);

    void updateAmmoLabel();
    void updateGrenadeLabel();
    void toggleInventory();
    void browsePanel();
    bool takeStep(const eng::SoundRef& sound);
    void showPictures();
    void fillPanel();
    void showPanel(bool shown);
    int panelSlot(int column) const;
    int panelColumn(int slot) const;
    void fillCard(const eng::Ref<eng::SceneObject>& card, int column);

    std::vector<int> panelSlots_;  // the slot of each card in the panel's one row
    std::vector<int> foundSlots_;  // picked up in this level, past the shop's slots
    int shownGrenades_ = -1;
    double grenadeFlashEnds_ = 0;  // level time; 0 when the label is not flashing
    eng::Color grenadeLabelColor_;
};

}  // namespace rotline
