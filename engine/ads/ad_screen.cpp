/*
 * Runs an ad's countdown frame by frame and ends it through finish, which the timer and both
 * buttons share. finished_ lets the first of them win, so the network hears one result per screen.
 */
#include "engine/ads/ad_screen.h"

#include <cmath>

#include "engine/ads/local_ad_network.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace eng {

void AdScreen::onFrame() {
    if (finished_) return;
    remaining -= Time::unscaledDeltaTime();
    showCountdown();
    if (remaining > 0) return;
    // A rewarded ad ends by itself here, while an interstitial waits for its close button.
    if (rewarded) {
        finish(!skipped);
    } else if (SceneObject* close = object().find("Close")) {
        close->getComponent<ui::Button>()->interactable = true;
    }
}

void AdScreen::showCountdown() {
    SceneObject* countdown = object().find("Countdown");
    if (!countdown) return;
    // Rounded up, so 2.1 s left reads 3 and the text empties only once the time is gone.
    int seconds = static_cast<int>(std::ceil(std::max(remaining, 0.0f)));
    countdown->getComponent<ui::Text>()->text =
        seconds > 0 ? (rewarded ? "Reward in " : "Close in ") + std::to_string(seconds) : "";
}

void AdScreen::btn_close() {
    if (remaining <= 0) finish(true);
}

void AdScreen::btn_skip() { finish(false); }

void AdScreen::finish(bool completed) {
    if (finished_) return;
    finished_ = true;
    World::current().destroy(object());
    World::current().service<LocalAdNetwork>().finishShow(
        unit, completed ? AdShowCompletionState::Completed : AdShowCompletionState::Skipped, listener);
}

}  // namespace eng
