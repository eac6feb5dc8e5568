/*
 * Drives the menu by switching scene objects on and off from button handlers. The pages form a
 * chain, main menu to weapons to levels, and back() and back2() each undo one step of it. Weapon
 * tiles and equip buttons carry their number or id as the object's name. Ammunition and the
 * equipped weapon live in Preferences, and the menu only displays or updates them there.
 */
#include "game/menus/main_menu_ui.h"

#include <stdexcept>

#include "engine/app/open_link.h"
#include "engine/app/quit.h"
#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/ads/ammo_rewards.h"
#include "game/menus/click_sound.h"
#include "game/menus/name_number.h"
#include "game/progress/preferences.h"

namespace rotline {
namespace {

// Throws on a bad name because the -1 from nameAsNumber() would turn into a huge index once cast
// to size_t.
int tileNumber(const eng::SceneObject& tile) {
    int n = nameAsNumber(tile.name);
    if (n < 0) throw std::invalid_argument("weapon tile '" + tile.name + "' is not named by a weapon number");
    return n;
}

}  // namespace

eng::Ref<MainMenuUI> MainMenuUI::instance;

void MainMenuUI::onCreate() { instance = eng::Ref<MainMenuUI>(this); }

// Cursor, audio pause and time scale are shared by the whole program, so they are set here
// whatever state the previous scene left them in.
void MainMenuUI::onStart() {
    eng::Input::current().setCursorLocked(false);
    eng::Input::current().setCursorVisible(true);
    srcBtnClick = addClickSource(*this);
    eng::Audio::current().setPaused(false);
    eng::Time::setTimeScale(1);
    showAmmo();
}

void MainMenuUI::showAmmo() { Ammo->text = std::to_string(Preferences::Instance().TotalAmmo()); }

void MainMenuUI::btn_Play() {
    PlaySound();
    panel_weapons->setActive(false);
    panelLevel->setActive(true);
}

void MainMenuUI::back() {
    PlaySound();
    MainMenu->setActive(true);
    panel_weapons->setActive(false);
}

void MainMenuUI::back2() {
    PlaySound();
    panelLevel->setActive(false);
    panel_weapons->setActive(true);
}

// With page 1 open, tile "3" hides GunDetails[1] and shows GunDetails[3]; tapping "3" again leaves
// the pages alone. The tile's name is parsed before anything is switched, so a bad name changes no
// page.
void MainMenuUI::GunClick(eng::SceneObject* g) {
    PlaySound();
    int shown = tileNumber(*g);
    if (OldGunId.empty()) {
        GunDetails.at(static_cast<std::size_t>(shown))->setActive(true);
    } else if (OldGunId != g->name) {
        GunDetails.at(static_cast<std::size_t>(nameAsNumber(OldGunId)))->setActive(false);
        GunDetails.at(static_cast<std::size_t>(shown))->setActive(true);
    }
    OldGunId = g->name;
    if (!panel_weapons->activeSelf()) {
        MainMenu->setActive(false);
        panel_weapons->setActive(true);
    }
}

void MainMenuUI::EquipWeapon(eng::SceneObject* weaponId) {
    PlaySound();
    auto* button = weaponId->getComponent<eng::ui::Button>();
    // Checked before the weapon is stored, so a failed call leaves Preferences as it was.
    if (!button) throw std::invalid_argument("equip button '" + weaponId->name + "' has no Button");
    Preferences::Instance().EquipWeaponId(weaponId->name);
    // The old button is enabled before the new one is disabled, so equipping the same weapon twice
    // still ends with its button disabled.
    if (Oldequipbtn) Oldequipbtn->interactable = true;
    Oldequipbtn = eng::Ref<eng::ui::Button>(button);
    button->interactable = false;
}

void MainMenuUI::btn_Video() {
    AmmoRewards* rewards = AmmoRewards::instance.get();
    // A total of 998 still gets a video, 999 does not.
    if (!rewards || Preferences::Instance().TotalAmmo() > 998) return;
    if (rewards->load) {
        rewards->ShowAmmoRewardedAd();
        panel_failed->setActive(false);
    } else {
        rewards->LoadAd();
        panel_failed->setActive(true);
    }
}

void MainMenuUI::btn_Continue() {
    panel_ammo->setActive(false);
    panel_tahnks->setActive(false);
}

void MainMenuUI::btn_Continue2() { panel_failed->setActive(false); }

void MainMenuUI::btn_More_Fun() {
    PlaySound();
    eng::openLink(kDeveloperPage);
}

void MainMenuUI::btn_rate_Now() {
    PlaySound();
    eng::openLink(kGamePage);
    MainMenu->setActive(true);
}

void MainMenuUI::btn_rate_Later() {
    PlaySound();
    MainMenu->setActive(true);
}

void MainMenuUI::btn_Exit() {
    PlaySound();
    exit_Panel->setActive(true);
}

void MainMenuUI::btn_Exit_Yes() {
    PlaySound();
    eng::quitApplication();
}

void MainMenuUI::btn_Exit_No() {
    PlaySound();
    exit_Panel->setActive(false);
    MainMenu->setActive(true);
}

void MainMenuUI::PlaySound() { playClick(srcBtnClick, BtnClickClip); }

void MainMenuUI::complete() {
    // Added before showAmmo(), which reads the total back from Preferences.
    Preferences::Instance().AddTotalAmmo(100);
    showAmmo();
    panel_failed->setActive(false);
    panel_tahnks->setActive(true);
}

void MainMenuUI::ShowFailed() {
    if (!panel_failed) return;
    panel_ammo->setActive(false);
    panel_failed->setActive(true);
}

}  // namespace rotline
