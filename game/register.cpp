#include "game/register.h"

#include "engine/core/registry.h"

namespace rotline {

void registerGameComponents(eng::Registry&) {}

}  // namespace rotline
