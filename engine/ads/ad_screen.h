#pragma once
// The screen of one ad the local network shows: a full-screen card with a countdown,
// then a close button (interstitial), or a countdown with a skip button (rewarded).
// It counts real time, so a paused game (time scale 0) still sees its ad end.
#include <string>

#include "engine/core/describe.h"

namespace eng {

class LocalAdNetwork;

class AdScreen : public Component {
public:
    std::string unit;
    bool rewarded = false;
    float remaining = 0;   // seconds of real time left in the countdown
    bool skipped = false;  // a rewarded video that ends with its countdown as if skipped
    Ref<Object> listener;

    void onFrame() override;
    void btn_close();  // interstitial, once the countdown is over
    void btn_skip();   // rewarded, before the end: not completed

    static void describe(Describe<AdScreen>& d) {
        d.field("unit", &AdScreen::unit)
            .field("rewarded", &AdScreen::rewarded)
            .field("remaining", &AdScreen::remaining)
            .field("skipped", &AdScreen::skipped)
            .op("btn_close", &AdScreen::btn_close)
            .op("btn_skip", &AdScreen::btn_skip);
    }

private:
    void finish(bool completed);
    void showCountdown();
    bool finished_ = false;
};

void registerAdsComponents(Registry& registry);

}  // namespace eng
