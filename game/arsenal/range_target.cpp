/*
 * Adds up the damage a target takes and swings its plate back to rest. Body contacts and direct
 * calls both end in Damage, which restarts the kick that onFrame then runs down.
 */
#include "game/arsenal/range_target.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"

namespace rotline {
namespace {

constexpr float kKickDegrees = 35;
constexpr float kSettleSeconds = 0.6f;

}  // namespace

void RangeTarget::onStart() { rest_ = plate->localRotation(); }

void RangeTarget::onFrame() {
    if (kick_ <= 0) return;
    kick_ = std::max(0.f, kick_ - eng::Time::deltaTime() / kSettleSeconds);
    // Squaring makes the plate ease into rest: 35 degrees at the hit, 8.75 after 0.3 s, then
    // exactly rest_ on the frame kick_ reaches 0.
    plate->setLocalRotation(rest_ * eng::Quat::euler({kKickDegrees * kick_ * kick_, 0, 0}));
}

void RangeTarget::onContact(const eng::Contact& contact) {
    if (contact.rigidbody && contact.relativeVelocity.length() >= strikeSpeed) Damage(strikeDamage);
}

void RangeTarget::Damage(float damage) {
    damageTaken += damage;
    ++hits;
    kick_ = 1;
    if (!readout) return;
    readout->text = std::to_string(static_cast<int>(std::lround(distance))) + " m: hit for " +
                    std::to_string(static_cast<int>(std::lround(damage))) + ", " +
                    std::to_string(static_cast<int>(std::lround(damageTaken))) + " in all";
}

}  // namespace rotline
