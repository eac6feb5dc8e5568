#pragma once

namespace eng {
class Registry;
}

namespace rotline {

// What a level, the player rig or a weapon carries besides the weapons: breakables,
// damage zones, sound players and small motions.
void registerPropComponents(eng::Registry& registry);

}  // namespace rotline
