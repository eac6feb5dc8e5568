/*
 * Shows interstitial units and reloads them. onStart asks for all three, and each Show method then
 * schedules the Load method for its own unit, so the unit names in the two must stay paired.
 */
#include "game/ads/brantlow_games_sdk.h"

#include "engine/ads/ad_network.h"
#include "engine/core/world.h"

namespace rotline {

eng::Ref<BrantlowGamesSdk> BrantlowGamesSdk::instance;

void BrantlowGamesSdk::onCreate() {
    instance = eng::Ref<BrantlowGamesSdk>(this);
    // The object outlives scene changes, so the units need not be requested again for each scene.
    eng::World::current().keepAcrossLoads(object());
}

void BrantlowGamesSdk::onStart() {
    // Set again here, so among several copies the last one started is the one callers reach.
    instance = eng::Ref<BrantlowGamesSdk>(this);
    LoadIntersitial();
    LoadIntersitial2();
    LoadIntersitial3();
}

// Each shown unit is loaded again 5 s later, ready for its next use.
void BrantlowGamesSdk::ShowIntersital() {
    eng::adNetwork().show("Android_Interstitial");
    invoke("LoadIntersitial", 5);
}

void BrantlowGamesSdk::ShowIntersitalPause() {
    eng::adNetwork().show("Android_Interstitial_1");
    invoke("LoadIntersitial2", 5);
}

void BrantlowGamesSdk::ShowRewardedComplete() {
    eng::adNetwork().show("CompleteInterstitial");
    invoke("LoadIntersitial3", 5);
}

void BrantlowGamesSdk::LoadIntersitial() { eng::adNetwork().load("Android_Interstitial"); }
void BrantlowGamesSdk::LoadIntersitial2() { eng::adNetwork().load("Android_Interstitial_1"); }
void BrantlowGamesSdk::LoadIntersitial3() { eng::adNetwork().load("CompleteInterstitial"); }

}  // namespace rotline
