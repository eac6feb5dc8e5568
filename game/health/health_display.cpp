/*
 * Finds the lowest of the player's health pools and writes it to the bar and the caption each late
 * frame. A pool whose component is absent is passed over, and with none present the result stays
 * at 100.
 */
#include "game/health/health_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/health/player_health.h"
#include "game/health/player_health2.h"
#include "game/player/playercontroller.h"

namespace rotline {

// Each pool as points out of 100, so the lowest of them reads as the bar does.
int HealthDisplay::shownHealth() const {
    float lowest = player_health::kMaxHealth;
    if (auto* h = player->getComponent<Player_Health>()) lowest = std::min(lowest, static_cast<float>(h->PlayerHealth));
    if (auto* h = player->getComponent<Player_Health2>()) lowest = std::min(lowest, static_cast<float>(h->PlayerHealth));
    if (auto* c = player->getComponent<playercontroller>(); c && c->maxhitpoints > 0)
        lowest = std::min(lowest, player_health::kMaxHealth * c->hitpoints / c->maxhitpoints);
    // Rounded up, so 0 shows only when a pool is really spent: 1 hit point of 250 is 0.4 and reads
    // as 1.
    return std::max(0, static_cast<int>(std::ceil(lowest)));
}

void HealthDisplay::onLateFrame() {
    const int health = shownHealth();
    bar->setValue(static_cast<float>(health));
    const std::string caption = "HEALTH " + std::to_string(health);
    if (label->text != caption) label->text = caption;
}

}  // namespace rotline
