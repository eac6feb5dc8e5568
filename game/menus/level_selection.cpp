/*
 * Runs the level menu: onStart opens or locks each button from the saved progress, and the button
 * handlers save the choice and load a scene. Levels count from 1 while the levels list counts from
 * 0, so the button at index j stands for level j + 1. Progress is read only in onStart, so a later
 * change does not reach the buttons by itself.
 */
#include "game/menus/level_selection.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/menus/click_sound.h"
#include "game/menus/main_menu_ui.h"
#include "game/progress/preferences.h"

namespace rotline {
namespace {

// Each level button must have a child named "lock"; the error names the button that lacks it.
eng::SceneObject& lockOf(const eng::ui::Button& button) {
    eng::SceneObject* lock = button.object().find("lock");
    if (!lock) throw std::invalid_argument("level button '" + button.object().name + "' has no child \"lock\"");
    return *lock;
}

}  // namespace

void LevelSelection::onStart() {
    srcBtnClick = addClickSource(*this);
    // The time scale is global, so a pause or slow motion still in force would otherwise carry
    // into the menu.
    eng::Time::setTimeScale(1);
    pleaseWait->setActive(false);
    Preferences& prefs = Preferences::Instance();
    // The stored record may hold anything; level 1 is always open, so a player can always start.
    if (prefs.LevelUnlock() < 1) {
        eng::logWarn("level: [" + std::to_string(prefs.LevelUnlock()) + "] is no level to unlock up to, opening level 1");
        prefs.LevelUnlock(1);
    }
    // Converted only after the check above, since a negative number would become a huge one and
    // open every level. With 3 unlocked, indexes 0 to 2 are open.
    auto open = static_cast<std::size_t>(prefs.LevelUnlock());
    for (std::size_t j = 0; j < levels.size(); ++j) {
        eng::ui::Button& button = *levels[j];
        // Unlike the lock, this mark is optional.
        if (eng::SceneObject* mark = button.object().find("lastPlayed"))
            mark->setActive(static_cast<int>(j) + 1 == prefs.LastPlayed());
        if (j < open) {
            button.setEnabled(true);
            lockOf(button).setActive(false);
        } else {
            lock(button, j);
        }
    }
}

void LevelSelection::lock(eng::ui::Button& button, std::size_t index) {
    button.setEnabled(false);
    auto* image = lockOf(button).getComponent<eng::ui::Image>();
    if (!image) throw std::invalid_argument("the lock of level button '" + button.object().name + "' has no Image");
    // With multipleLocks set, the list needs a sprite at each locked button's index; at() throws
    // if it is too short.
    image->sprite = multipleLocks ? multipleLockSprite.at(index) : lockSprite;
}

void LevelSelection::btnSelectLevel(int levelNum) {
    Preferences& p = Preferences::Instance();
    // 49 rounds stop here and 50 go on. The check comes first, so a refused start plays no click
    // and leaves the saved level alone.
    if (p.TotalAmmo() < 50) {
        panel_ammo->setActive(true);
        return;
    }
    PlaySound();
    pleaseWait->setActive(true);
    // Saved before the load, because the scene is loaded by name alone and is handed no level
    // number.
    p.Level(levelNum);
    eng::Scenes::load("LoadingScene");
}

// The weapon range is a scene of its own and plays no level, so the saved Level stays.
void LevelSelection::btn_Range() {
    PlaySound();
    pleaseWait->setActive(true);
    eng::Scenes::load("corridors");
}

void LevelSelection::btn_back() {
    PlaySound();
    mainMenu->setActive(true);
    levelSelection->setActive(false);
}

void LevelSelection::PlaySound() {
    // Without a main menu instance the click is silently skipped, and the handlers carry on.
    if (MainMenuUI* menu = MainMenuUI::instance.get()) menu->PlaySound();
}

}  // namespace rotline
