#pragma once
// Help for a player without a mouse, on touch or a gamepad, and never with the keyboard and
// mouse (the built-in player plays as one of those): auto-fire fires as if Fire1 were held
// while the crosshair is on a live enemy within the weapon's range; aim assist slows the
// look while the crosshair crosses one. Each is an option, off until the player turns it on.
#include "engine/input/input_source.h"

namespace rotline {

class Enemy_Health;

// What aim assist multiplies the look's speed by while the crosshair is on an enemy.
constexpr float kAimAssistSlowdown = 0.4f;

// The live enemy straight down the barrel of the weapon in hand, within its range; null for none.
const Enemy_Health* enemyInCrosshair();
// Whether the aids are for the device the player uses now.
bool aimAidsApply();
// What the look's speed is multiplied by now: kAimAssistSlowdown while the assist holds the
// crosshair on an enemy, else 1.
float aimAssistFactor();

// Holds Fire1 for auto-fire; the input layer reads it as one more source.
class AutoFire : public eng::InputSource {
public:
    void sample(eng::InputState& state, double realTime) override;
};

}  // namespace rotline
