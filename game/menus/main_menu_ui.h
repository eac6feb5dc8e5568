/*
 * Declares a component whose registered fields point at the menu's panels, texts and buttons, and
 * whose registered ops are the handlers that act on them. Two pieces of state carry over from tap
 * to tap: the tile whose details are open and the equip button that is disabled. Other code can
 * reach the menu through the static instance, which is set in onCreate().
 */
#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace rotline {

// The main menu's pages and panels: weapon details, equipping, the rewarded video for
// ammunition, the store links and the exit dialog.
class MainMenuUI : public eng::Component {
public:
    eng::SoundRef BtnClickClip;
    eng::Ref<eng::AudioSource> srcBtnClick;
    // Shows the total from Preferences as of the last showAmmo() call.
    eng::Ref<eng::ui::Text> Ammo;
    eng::Ref<eng::ui::Text> cash;
    eng::Ref<eng::SceneObject> MainMenu;
    eng::Ref<eng::SceneObject> panelLevel;
    eng::Ref<eng::SceneObject> panel_weapons;
    eng::Ref<eng::SceneObject> exit_Panel;
    // Opened by complete() and closed by btn_Continue().
    eng::Ref<eng::SceneObject> panel_tahnks;
    eng::Ref<eng::SceneObject> panel_ammo;
    eng::Ref<eng::SceneObject> panel_failed;
    eng::Ref<eng::ui::Button> btn_video;
    static eng::Ref<MainMenuUI> instance;
    // Name of the tile whose details page is open, empty until the first tap unless the scene sets
    // it. It is parsed as an index when the next tile is tapped, so it must stay a valid number.
    std::string OldGunId;
    std::vector<eng::Ref<eng::SceneObject>> Details;
    // Indexed by tile number: the tile named "0" opens the first entry. A number past the end
    // throws std::out_of_range.
    std::vector<eng::Ref<eng::SceneObject>> GunDetails;
    // The button disabled by the last EquipWeapon(), remembered so the next one can enable it
    // again.
    eng::Ref<eng::ui::Button> Oldequipbtn;

    static constexpr const char* kGamePage = "market://details?id=com.brantlowgames.rotline";
    static constexpr const char* kDeveloperPage = "market://search?q=pub:Brantlow+Games";

    void onCreate() override;
    void onStart() override;

    void btn_Play();
    void back();
    void back2();
    void GunClick(eng::SceneObject* g);
    // The object's name is stored as the weapon id, and the same object must hold the Button.
    void EquipWeapon(eng::SceneObject* weaponId);
    void btn_Video();
    void btn_Continue();
    void btn_Continue2();
    void btn_More_Fun();
    void btn_rate_Now();
    void btn_rate_Later();
    void btn_Exit();
    void btn_Exit_Yes();
    void btn_Exit_No();
    void PlaySound();
    void complete();
    void ShowFailed();

    static void describe(eng::Describe<MainMenuUI>& d) {
        d.field("BtnClickClip", &MainMenuUI::BtnClickClip)
            .field("srcBtnClick", &MainMenuUI::srcBtnClick)
            .field("Ammo", &MainMenuUI::Ammo)
            .field("cash", &MainMenuUI::cash)
            .field("MainMenu", &MainMenuUI::MainMenu)
            .field("panelLevel", &MainMenuUI::panelLevel)
            .field("panel_weapons", &MainMenuUI::panel_weapons)
            .field("exit_Panel", &MainMenuUI::exit_Panel)
            .field("panel_tahnks", &MainMenuUI::panel_tahnks)
            .field("panel_ammo", &MainMenuUI::panel_ammo)
            .field("panel_failed", &MainMenuUI::panel_failed)
            .field("btn_video", &MainMenuUI::btn_video)
            .field("OldGunId", &MainMenuUI::OldGunId)
            .field("Details", &MainMenuUI::Details)
            .field("GunDetails", &MainMenuUI::GunDetails)
            .field("Oldequipbtn", &MainMenuUI::Oldequipbtn)
            .op("btn_Play", &MainMenuUI::btn_Play)
            .op("back", &MainMenuUI::back)
            .op("back2", &MainMenuUI::back2)
            .op("GunClick", &MainMenuUI::GunClick)
            .op("EquipWeapon", &MainMenuUI::EquipWeapon)
            .op("btn_Video", &MainMenuUI::btn_Video)
            .op("btn_Continue", &MainMenuUI::btn_Continue)
            .op("btn_Continue2", &MainMenuUI::btn_Continue2)
            .op("btn_More_Fun", &MainMenuUI::btn_More_Fun)
            .op("btn_rate_Now", &MainMenuUI::btn_rate_Now)
            .op("btn_rate_Later", &MainMenuUI::btn_rate_Later)
            .op("btn_Exit", &MainMenuUI::btn_Exit)
            .op("btn_Exit_Yes", &MainMenuUI::btn_Exit_Yes)
            .op("btn_Exit_No", &MainMenuUI::btn_Exit_No)
            .op("PlaySound", &MainMenuUI::PlaySound)
            .op("complete", &MainMenuUI::complete)
            .op("ShowFailed", &MainMenuUI::ShowFailed);
    }

private:
    // The text does not follow Preferences by itself, so call this after each change to the total.
    void showAmmo();
};

}  // namespace rotline
