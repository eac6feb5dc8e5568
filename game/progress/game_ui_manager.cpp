/*
 * Turns Escape and button presses into a paused or running level. The time scale doubles as the
 * state: 1 means playing, 0 means paused, and no separate flag is kept. Pausing swaps Player for
 * MenuCamera and shows pauseMenu. The page handlers then trade pauseMenu for a page and back
 * without raising the scale, so Escape still resumes from an open page.
 */
#include "game/progress/game_ui_manager.h"

#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"

namespace rotline {

void GameUiManager::onFrame() {
    if (!eng::Input::current().keyDown(eng::Key::Escape)) return;
    // Only a plain 1 or 0 toggles: bullet time, or a scale easing back, is left alone.
    float scale = eng::Time::timeScale();
    if (scale == 1.0f) openPauseMenu();
    else if (scale == 0.0f) ResumeButton();
}

void GameUiManager::openPauseMenu() {
    Player->setActive(false);
    MenuCamera->setActive(true);
    eng::Time::setTimeScale(0);
    pauseMenu->setActive(true);
    eng::Input::current().setCursorVisible(true);
}

// Whatever page of the pause menu is open closes with it: none may stay over the play.
void GameUiManager::ResumeButton() {
    MenuCamera->setActive(false);
    Player->setActive(true);
    eng::Time::setTimeScale(1);
    pauseMenu->setActive(false);
    // Pages are optional here, so an unset reference is skipped.
    for (const auto& page : {settingmenu, soundcontrol, SettingCanvas, mainCanvas})
        if (page) page->setActive(false);
}

void GameUiManager::quitButtonPressed() { eng::Scenes::load("scene2"); }

void GameUiManager::settingButtonPressed() {
    pauseMenu->setActive(false);
    eng::Time::setTimeScale(0);
    settingmenu->setActive(true);
}

void GameUiManager::PauseSettings() {
    pauseMenu->setActive(false);
    SettingCanvas->setActive(true);
    // back2 stands in for back1 while SettingCanvas is open from the pause menu; SettingsBack
    // swaps them again.
    back1->setActive(false);
    back2->setActive(true);
}

void GameUiManager::backButtonPressed() {
    settingmenu->setActive(false);
    pauseMenu->setActive(true);
    eng::Input::current().setCursorVisible(true);
}

void GameUiManager::SettingsBack() {
    SettingCanvas->setActive(false);
    pauseMenu->setActive(true);
    back1->setActive(true);
    back2->setActive(false);
}

// Opens on top of what is already showing, so soundcontrolBack has nothing to restore.
void GameUiManager::soundcontrolbuttonpressed() { soundcontrol->setActive(true); }

void GameUiManager::MianMenu() {
    pauseMenu->setActive(false);
    mainCanvas->setActive(true);
}

void GameUiManager::MainPageBack() {
    mainCanvas->setActive(false);
    pauseMenu->setActive(true);
}

void GameUiManager::soundcontrolBack() { soundcontrol->setActive(false); }

}  // namespace rotline
