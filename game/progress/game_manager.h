/*
 * Ties the level's panels to its time scale, sound and saved progress. Handlers switch panels in
 * pairs, so the gameplay panel's visibility, together with the time scale and the two end flags,
 * tells onFrame whether a lost focus should pause. The end of a level is settled by whichever flag
 * is set first, and the ways out go through a scene load.
 */
#pragma once
#include "engine/core/describe.h"
#include "engine/ui/rich_text.h"
#include "game/progress/level_manager.h"

namespace rotline {

// The level controller: its panels, pause and resume, the end of the level (completed
// or game over, whichever comes first), the rewarded-video ammunition, the
// advertisement requests, and the way out to the next level, a replay or the menu.
class GameManager : public eng::Component {
public:
    eng::Ref<eng::SceneObject> pnLevelComplete;
    eng::Ref<eng::SceneObject> pnGamePlay;
    eng::Ref<eng::SceneObject> pnGameOver;
    eng::Ref<eng::SceneObject> pnPause;
    eng::Ref<eng::SceneObject> nextButton;
    eng::Ref<eng::SceneObject> pnPleaseWait;
    eng::Ref<eng::SceneObject> PnAmmo;
    eng::Ref<eng::SceneObject> Pnthanks;
    eng::Ref<eng::SceneObject> pnfailed;
    // Taken from LevelManager::instance in onStart when left empty.
    eng::Ref<LevelManager> levelManager;
    static eng::Ref<GameManager> instance;
    // Once either flag is set, the other ending shows no panel and records no run; both also stop
    // the automatic pause.
    bool isCompleted = false;
    bool isOver = false;
    eng::Ref<eng::ui::RichText> textcash;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void btn_pause();
    void btn_resume();
    // Leaves the sound alone, because ShowThanks() has already switched it back on.
    void btn_resume2();
    void btn_video();
    // If the payment fails, nothing else happens and the panel stays open.
    void btn_buyAmmo(eng::SceneObject* button);
    // On the last level the number stays put, so the same level loads again.
    void btn_Next();
    void btn_Replay();
    void btn_MainMenu();

    void GameOver();
    void LevelComplete();
    void AmmoEmpty();
    void ShowThanks();
    void ShowFailed();

    static void describe(eng::Describe<GameManager>& d) {
        d.field("pnLevelComplete", &GameManager::pnLevelComplete)
            .field("pnGamePlay", &GameManager::pnGamePlay)
            .field("pnGameOver", &GameManager::pnGameOver)
            .field("pnPause", &GameManager::pnPause)
            .field("nextButton", &GameManager::nextButton)
            .field("pnPleaseWait", &GameManager::pnPleaseWait)
            .field("PnAmmo", &GameManager::PnAmmo)
            .field("Pnthanks", &GameManager::Pnthanks)
            .field("pnfailed", &GameManager::pnfailed)
            .field("levelManager", &GameManager::levelManager)
            .field("isCompleted", &GameManager::isCompleted)
            .field("isOver", &GameManager::isOver)
            .field("textcash", &GameManager::textcash)
            .op("btn_pause", &GameManager::btn_pause)
            .op("btn_resume", &GameManager::btn_resume)
            .op("btn_resume2", &GameManager::btn_resume2)
            .op("btn_video", &GameManager::btn_video)
            .op("btn_buyAmmo", &GameManager::btn_buyAmmo)
            .op("btn_Next", &GameManager::btn_Next)
            .op("btn_Replay", &GameManager::btn_Replay)
            .op("btn_MainMenu", &GameManager::btn_MainMenu)
            .op("GameOver", &GameManager::GameOver)
            .op("LevelComplete", &GameManager::LevelComplete)
            .op("AmmoEmpty", &GameManager::AmmoEmpty)
            .op("ShowThanks", &GameManager::ShowThanks)
            .op("ShowFailed", &GameManager::ShowFailed);
    }

private:
    // Unlocks the next level before its 5 second wait, so leaving early keeps the progress. With
    // levels 1 to 3 of 10 unlocked, finishing 3 unlocks 4, while replaying 2 unlocks nothing.
    eng::Sequence levelCompleted();
    eng::Sequence toMainMenu();
    void leaveForLoading();
    // The player's weapon selector, when a player is in the level, gets the video's ammunition.
    void pickRewardedAmmo(int amount);

    // Last count of focus losses seen. onStart seeds it, so losses from before the level do not
    // pause it.
    int focusLosses_ = 0;
};

}  // namespace rotline
