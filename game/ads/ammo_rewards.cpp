#include "game/ads/ammo_rewards.h"

#include "engine/core/log.h"
#include "game/menus/main_menu_ui.h"
#include "game/progress/game_manager.h"

namespace rotline {
namespace {

std::string failureText(const std::string& unit, const char* error, const std::string& message) {
    return unit + ": " + error + " - " + message;
}

}  // namespace

eng::Ref<AmmoRewards> AmmoRewards::instance;

void AmmoRewards::onCreate() {
    adUnitId = androidAdUnitId;  // no iOS build, as for the game id
    load = false;
    instance = eng::Ref<AmmoRewards>(this);
}

void AmmoRewards::onStart() { invoke("LoadAd", 2); }

void AmmoRewards::LoadAd() {
    eng::logInfo("Loading Ad: " + adUnitId);
    eng::adNetwork().load(adUnitId, this);
}

void AmmoRewards::loadad() { invoke("LoadAd", 2); }

void AmmoRewards::ShowAmmoRewardedAd() {
    load = false;
    eng::adNetwork().show(adUnitId, this);
}

void AmmoRewards::onAdLoaded(const std::string& unit) {
    eng::logInfo("Ad Loaded: " + unit);
    if (unit == adUnitId) load = true;
}

void AmmoRewards::onAdFailedToLoad(const std::string& unit, eng::AdLoadError error, const std::string& message) {
    eng::logInfo("Error loading Ad Unit " + failureText(unit, eng::adErrorName(error), message));
}

// A video that cannot be shown is a failed video too, so the player sees the failure
// panel and a new load is asked for, rather than a tap that does nothing.
void AmmoRewards::onShowFailure(const std::string& unit, eng::AdShowError error, const std::string& message) {
    eng::logInfo("Error showing Ad Unit " + failureText(unit, eng::adErrorName(error), message));
    failed = true;
}

void AmmoRewards::onShowComplete(const std::string& unit, eng::AdShowCompletionState state) {
    if (unit == adUnitId && state == eng::AdShowCompletionState::Completed) {
        eng::logInfo("AdKit Rewarded Ad Completed");
        complete = true;
        eng::adNetwork().load(adUnitId, this);
    } else {
        failed = true;
    }
}

void AmmoRewards::onFrame() {
    if (complete) {
        complete = false;
        if (MainMenuUI* menu = MainMenuUI::instance.get()) menu->complete();
        if (GameManager* level = GameManager::instance.get()) level->ShowThanks();
    } else if (failed) {
        reportFailure();
    }
}

// Kept until a menu or a level controller is live to show it.
void AmmoRewards::reportFailure() {
    if (MainMenuUI* menu = MainMenuUI::instance.get()) {
        menu->ShowFailed();
        failed = false;
        LoadAd();
    }
    if (GameManager* level = GameManager::instance.get()) {
        level->ShowFailed();
        failed = false;
        LoadAd();
    }
}

}  // namespace rotline
