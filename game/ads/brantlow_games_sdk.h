/*
 * Gives the level code one shared object through which to show three interstitial units, each with
 * its own Show and Load pair.
 */
#pragma once
#include "engine/core/describe.h"

namespace rotline {

// Keeps the three interstitial units loaded and shows one when the level controller asks.
class BrantlowGamesSdk : public eng::Component {
public:
    // Points to the component most recently created or started.
    static eng::Ref<BrantlowGamesSdk> instance;

    void onCreate() override;
    void onStart() override;

    void ShowIntersital();
    // Pairs with LoadIntersitial2, as both use the second unit.
    void ShowIntersitalPause();
    // Shows the third unit, an interstitial; no listener is passed, so no reward follows from
    // here.
    void ShowRewardedComplete();
    void LoadIntersitial();
    void LoadIntersitial2();
    void LoadIntersitial3();

    static void describe(eng::Describe<BrantlowGamesSdk>& d) {
        d.op("ShowIntersital", &BrantlowGamesSdk::ShowIntersital)
            .op("ShowIntersitalPause", &BrantlowGamesSdk::ShowIntersitalPause)
            .op("ShowRewardedComplete", &BrantlowGamesSdk::ShowRewardedComplete)
            .op("LoadIntersitial", &BrantlowGamesSdk::LoadIntersitial)
            .op("LoadIntersitial2", &BrantlowGamesSdk::LoadIntersitial2)
            .op("LoadIntersitial3", &BrantlowGamesSdk::LoadIntersitial3);
    }
};

}  // namespace rotline
