#pragma once
namespace eng {
class Registry;
}

namespace rotline {
// Registers every component class of the game (one function per subsystem inside).
void registerGameComponents(eng::Registry& registry);
}  // namespace rotline
