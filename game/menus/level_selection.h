/*
 * Declares the component behind a grid of level buttons, together with the panels it refers to.
 * The scene supplies the panels, buttons and lock sprites through the fields registered in
 * describe(), and the button handlers are registered there under their own names. The picked level
 * reaches the component as a plain int, while locking works on one button and its index at a time.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/ui/button.h"

namespace rotline {

// The level grid: locks the levels not yet open and starts a picked one.
class LevelSelection : public eng::Component {
public:
    eng::SoundRef BtnClickClip;  // kept for the scene: the click plays through the menu
    eng::Ref<eng::AudioSource> srcBtnClick;
    eng::Ref<eng::SceneObject> panel_ammo;
    eng::Ref<eng::SceneObject> pleaseWait;
    eng::Ref<eng::SceneObject> mainMenu;
    eng::Ref<eng::SceneObject> levelSelection;
    std::vector<eng::Ref<eng::ui::Button>> levels;
    std::string lockSprite;
    bool multipleLocks = false;
    std::vector<std::string> multipleLockSprite;

    void onStart() override;

    void btnSelectLevel(int levelNum);
    void btn_back();
    void btn_Range();
    void PlaySound();

    // Each string is the name a member is registered under, so a member renamed in C++ keeps its
    // registered name until the string changes too.
    static void describe(eng::Describe<LevelSelection>& d) {
        d.field("BtnClickClip", &LevelSelection::BtnClickClip)
            .field("srcBtnClick", &LevelSelection::srcBtnClick)
            .field("panel_ammo", &LevelSelection::panel_ammo)
            .field("pleaseWait", &LevelSelection::pleaseWait)
            .field("mainMenu", &LevelSelection::mainMenu)
            .field("levelSelection", &LevelSelection::levelSelection)
            .field("levels", &LevelSelection::levels)
            .field("lockSprite", &LevelSelection::lockSprite)
            .field("multipleLocks", &LevelSelection::multipleLocks)
            .field("multipleLockSprite", &LevelSelection::multipleLockSprite)
            .op("btnSelectLevel", &LevelSelection::btnSelectLevel)
            .op("btn_back", &LevelSelection::btn_back)
            .op("btn_Range", &LevelSelection::btn_Range)
            .op("PlaySound", &LevelSelection::PlaySound);
    }

private:
    // Left out of describe(), so it is reached only from inside the class.
    void lock(eng::ui::Button& button, std::size_t index);
};

}  // namespace rotline
