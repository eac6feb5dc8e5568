/*
 * Drives the alpha of one image from the lowest health pool, as a cosine beat whose speed and peak
 * both grow with the danger.
 */
#include "game/health/low_health_pulse.h"

#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "game/progress/player_options.h"

namespace rotline {

void LowHealthPulse::onLateFrame() {
    const int hp = health->shownHealth();
    const bool beating = PlayerOptions::current().flag("opt.lowHealthPulse") && hp > 0 && hp <= below;
    if (!beating) {
        // The next low spell then starts at the dark end of the beat instead of midway.
        phase_ = 0;
        image->color.a = 0;
        return;
    }
    // 0 at `below`, 1 at the last hit point.
    const float danger = 1 - static_cast<float>(hp - 1) / static_cast<float>(std::max(1, below));
    // With the defaults, 1 health gives danger 1 and so 2.4 beats a second.
    phase_ += eng::Time::deltaTime() * rate * (1 + danger);
    const float beat = 0.5f - 0.5f * std::cos(phase_ * 2 * std::numbers::pi_v<float>);
    image->color.a = strength * (0.4f + 0.6f * danger) * beat;
}

}  // namespace rotline
