/*
 * Runs a rewarded video from loading to payout. onStart asks for the first load after 2 seconds, a
 * show ends in complete or failed, and onFrame passes that on to the live menu or level. Each
 * outcome also leads to the next load: a completed video asks for it in its callback, a failed one
 * when the failure is reported.
 */
#pragma once
#include <string>

#include "engine/ads/ad_network.h"
#include "engine/core/describe.h"

namespace rotline {

// The rewarded video for ammunition. The network's callbacks only log and set flags;
// the per-frame step turns them into the reward or the failure panel of the live scene.
class AmmoRewards : public eng::Component, public eng::AdLoadListener, public eng::AdShowListener {
public:
    std::string androidAdUnitId = "Rewarded_Android";
    std::string iOsAdUnitId = "Rewarded_iOS";
    // Cleared by onFrame before the thanks are shown, so one video counts once. It is tested ahead
    // of failed, which then waits for a later frame.
    bool complete = false;
    // Stays set while neither a menu nor a level is live, so the failure panel is delayed, not
    // lost.
    bool failed = false;
    // True from the loading of adUnitId until the next show is asked for.
    bool load = false;
    std::string adUnitId;
    static eng::Ref<AmmoRewards> instance;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void LoadAd();
    // LoadAd after 2 seconds; the two operations differ only in case.
    void loadad();
    void ShowAmmoRewardedAd();

    void onAdLoaded(const std::string& unit) override;
    void onAdFailedToLoad(const std::string& unit, eng::AdLoadError error, const std::string& message) override;
    void onShowFailure(const std::string& unit, eng::AdShowError error, const std::string& message) override;
    void onShowStart(const std::string&) override {}
    void onShowClick(const std::string&) override {}
    void onShowComplete(const std::string& unit, eng::AdShowCompletionState state) override;

    static void describe(eng::Describe<AmmoRewards>& d) {
        d.field("androidAdUnitId", &AmmoRewards::androidAdUnitId)
            .field("iOsAdUnitId", &AmmoRewards::iOsAdUnitId)
            .field("complete", &AmmoRewards::complete)
            .field("failed", &AmmoRewards::failed)
            .field("load", &AmmoRewards::load)
            .field("adUnitId", &AmmoRewards::adUnitId)
            .op("LoadAd", &AmmoRewards::LoadAd)
            .op("loadad", &AmmoRewards::loadad)
            .op("ShowAmmoRewardedAd", &AmmoRewards::ShowAmmoRewardedAd);
    }

private:
    void reportFailure();
};

}  // namespace rotline
