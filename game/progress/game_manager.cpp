#include "game/progress/game_manager.h"

#include "engine/app/app_focus.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ammo_rewards.h"
#include "game/ads/brantlow_games_sdk.h"
#include "game/arsenal/weaponselector.h"
#include "game/menus/purchase_weapon.h"
#include "game/player/playercontroller.h"
#include "game/progress/preferences.h"
#include "game/progress/run_stats.h"

namespace rotline {
namespace {

// The interstitial wrapper, when there is one and the player has not bought ads off.
BrantlowGamesSdk* adsToShow() {
    BrantlowGamesSdk* sdk = BrantlowGamesSdk::instance.get();
    return sdk && Preferences::Instance().Ads() == 0 ? sdk : nullptr;
}

void pauseSound(bool paused) { eng::Audio::current().setPaused(paused); }

}  // namespace

eng::Ref<GameManager> GameManager::instance;

void GameManager::onCreate() { instance = eng::Ref<GameManager>(this); }

void GameManager::onStart() {
    eng::Time::setTimeScale(1);
    pauseSound(false);
    focusLosses_ = eng::World::current().service<eng::AppFocus>().losses();
    pnPleaseWait->setActive(false);
    if (!levelManager) levelManager = LevelManager::instance;
    if (auto* ads = adsToShow()) ads->ShowIntersital();
    textcash->text = std::to_string(Preferences::Instance().Cash());
}

// A level in play pauses itself when the game loses the player (another window, the
// phone's home button), and waits on its pause panel for them to resume.
void GameManager::onFrame() {
    const int losses = eng::World::current().service<eng::AppFocus>().losses();
    if (losses == focusLosses_) return;
    focusLosses_ = losses;
    const bool inPlay = !isCompleted && !isOver && pnGamePlay->activeInHierarchy() && eng::Time::timeScale() > 0;
    if (inPlay) btn_pause();
}

void GameManager::btn_pause() {
    eng::Time::setTimeScale(0);
    pauseSound(true);
    pnGamePlay->setActive(false);
    pnPause->setActive(true);
    if (auto* ads = adsToShow()) ads->ShowIntersitalPause();
}

void GameManager::btn_resume() {
    eng::Time::setTimeScale(1);
    pnGamePlay->setActive(true);
    pnPause->setActive(false);
    pauseSound(false);
}

void GameManager::btn_resume2() {
    eng::Time::setTimeScale(1);
    pnGamePlay->setActive(true);
    Pnthanks->setActive(false);
}

void GameManager::btn_video() {
    if (AmmoRewards* rewards = AmmoRewards::instance.get()) rewards->ShowAmmoRewardedAd();
}

// The shop's pack of rounds, bought for cash from the out-of-ammunition panel: into the
// reserve at once, and play goes on.
void GameManager::btn_buyAmmo(eng::SceneObject* button) {
    constexpr int kPack = 500;
    if (!payFor(*button, [](Preferences& p) { p.AddTotalAmmo(kPack); })) return;
    pickRewardedAmmo(kPack);
    textcash->text = std::to_string(Preferences::Instance().Cash());
    pauseSound(false);
    eng::Time::setTimeScale(1);
    PnAmmo->setActive(false);
    pnGamePlay->setActive(true);
}

void GameManager::btn_Next() {
    Preferences& prefs = Preferences::Instance();
    if (prefs.Level() < levelManager->levelCount()) prefs.Level(prefs.Level() + 1);
    eng::logInfo(std::to_string(prefs.Level()));
    leaveForLoading();
}

void GameManager::btn_Replay() { leaveForLoading(); }

// The loading scene loads the gameplay scene again, on whatever Level now says.
void GameManager::leaveForLoading() {
    pnPleaseWait->setActive(true);
    eng::Scenes::load("LoadingScene");
}

void GameManager::btn_MainMenu() {
    eng::Time::setTimeScale(1);
    startSequence(toMainMenu());
}

eng::Sequence GameManager::toMainMenu() {
    pnPleaseWait->setActive(true);
    co_await eng::wait(0.5);
    eng::Scenes::load("MainMenu");
}

// Whichever of the game over and the level completion comes first decides the end.
void GameManager::GameOver() {
    if (isOver) return;
    isOver = true;
    eng::logInfo("Game Over Fun");
    if (isCompleted) return;
    RunStats::runEnded(true);
    pnGameOver->setActive(true);
    pnGamePlay->setActive(false);
    if (auto* ads = adsToShow()) ads->ShowIntersital();
    pauseSound(true);
}

void GameManager::LevelComplete() {
    if (isCompleted) return;
    isCompleted = true;
    if (isOver) return;
    RunStats::runEnded(false);
    startSequence(levelCompleted());
}

eng::Sequence GameManager::levelCompleted() {
    Preferences& prefs = Preferences::Instance();
    int levels = levelManager->levelCount();
    if (prefs.Level() == prefs.LevelUnlock() && prefs.LevelUnlock() < levels) prefs.LevelUnlock(prefs.LevelUnlock() + 1);
    co_await eng::wait(5);
    pnGamePlay->setActive(false);
    pnLevelComplete->setActive(true);
    if (prefs.Level() >= levels) nextButton->setActive(false);
    if (auto* ads = adsToShow()) ads->ShowRewardedComplete();
    pauseSound(true);
}

void GameManager::AmmoEmpty() {
    eng::Time::setTimeScale(0);
    pauseSound(true);
    PnAmmo->setActive(true);
    pnGamePlay->setActive(false);
}

// The game stays frozen behind the thanks panel until btn_resume2.
void GameManager::ShowThanks() {
    pauseSound(false);
    Preferences::Instance().AddTotalAmmo(100);
    pickRewardedAmmo(100);
    pnfailed->setActive(false);
    Pnthanks->setActive(true);
    PnAmmo->setActive(false);
    pnGamePlay->setActive(true);
}

void GameManager::pickRewardedAmmo(int amount) {
    if (playercontroller* player = playercontroller::instance.get())
        if (weaponselector* selector = player->inventory.get()) selector->PickAmmo(0, amount);
}

void GameManager::ShowFailed() {
    pnfailed->setActive(true);
    PnAmmo->setActive(false);
}

}  // namespace rotline
