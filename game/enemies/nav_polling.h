#pragma once
#include "engine/core/time.h"

namespace rotline {

// The polling the enemy navigation shares: true once the game time passes `nextCheck`,
// which then moves on by `checkRate`. Each enemy draws its own rate, so enemies
// spawned together do not poll in step.
inline bool pollDue(float& nextCheck, float checkRate) {
    if (eng::Time::time() <= nextCheck) return false;
    nextCheck = static_cast<float>(eng::Time::time()) + checkRate;
    return true;
}

}  // namespace rotline
