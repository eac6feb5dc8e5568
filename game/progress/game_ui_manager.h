/*
 * Ties the scene objects and button handlers of the pause layer to registered string names.
 * onFrame reacts to the keyboard, while the public handlers are registered as operations. They
 * mostly work in pairs, one opening a page and the other returning to pauseMenu, and share their
 * state through the active flags of the referenced objects and the global time scale.
 */
#pragma once
#include "engine/core/describe.h"

namespace rotline {

// The keyboard pause layer of a level: Escape swaps the player for a menu camera and
// the pause menu, which leads on to the settings pages.
class GameUiManager : public eng::Component {
public:
    // PauseSettings and SettingsBack switch back1 and back2 in opposite directions, so after
    // either call one is active and the other is not.
    eng::Ref<eng::SceneObject> back1;
    eng::Ref<eng::SceneObject> back2;
    eng::Ref<eng::SceneObject> Player;
    eng::Ref<eng::SceneObject> MenuCamera;
    // May be unset as far as ResumeButton is concerned, but the handlers that open and close the
    // page need it.
    eng::Ref<eng::SceneObject> mainCanvas;
    eng::Ref<eng::SceneObject> SettingCanvas;
    eng::Ref<eng::SceneObject> pauseMenu;
    eng::Ref<eng::SceneObject> settingmenu;
    eng::Ref<eng::SceneObject> soundcontrol;

    void onFrame() override;

    void ResumeButton();
    void quitButtonPressed();
    void settingButtonPressed();
    void PauseSettings();
    void backButtonPressed();
    void SettingsBack();
    void soundcontrolbuttonpressed();
    void MianMenu();
    // The ways back from the pages the pause menu leads to.
    void MainPageBack();
    void soundcontrolBack();

    // The strings are written out by hand, so renaming a member leaves its registered name as it
    // was.
    static void describe(eng::Describe<GameUiManager>& d) {
        d.field("back1", &GameUiManager::back1)
            .field("back2", &GameUiManager::back2)
            .field("Player", &GameUiManager::Player)
            .field("MenuCamera", &GameUiManager::MenuCamera)
            .field("mainCanvas", &GameUiManager::mainCanvas)
            .field("SettingCanvas", &GameUiManager::SettingCanvas)
            .field("pauseMenu", &GameUiManager::pauseMenu)
            .field("settingmenu", &GameUiManager::settingmenu)
            .field("soundcontrol", &GameUiManager::soundcontrol)
            .op("ResumeButton", &GameUiManager::ResumeButton)
            .op("quitButtonPressed", &GameUiManager::quitButtonPressed)
            .op("settingButtonPressed", &GameUiManager::settingButtonPressed)
            .op("PauseSettings", &GameUiManager::PauseSettings)
            .op("backButtonPressed", &GameUiManager::backButtonPressed)
            .op("SettingsBack", &GameUiManager::SettingsBack)
            .op("soundcontrolbuttonpressed", &GameUiManager::soundcontrolbuttonpressed)
            .op("MianMenu", &GameUiManager::MianMenu)
            .op("MainPageBack", &GameUiManager::MainPageBack)
            .op("soundcontrolBack", &GameUiManager::soundcontrolBack);
    }

private:
    // Not registered as an operation: onFrame calls it when Escape goes down at scale 1.
    void openPauseMenu();
};

}  // namespace rotline
