/*
 * Declares the call that adds the mission components to a registry.
 */
#pragma once
#include "engine/core/registry.h"

namespace rotline {

void registerMissionsComponents(eng::Registry& registry);

}  // namespace rotline
