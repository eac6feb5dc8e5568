#pragma once
namespace eng {
class Registry;
class World;
}  // namespace eng

namespace rotline {
// Registers every component class of the game (one function per subsystem inside).
void registerGameComponents(eng::Registry& registry);
// Gives the world the layer names the game's scenes use.
void nameGameLayers(eng::World& world);
}  // namespace rotline
