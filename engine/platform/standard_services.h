#pragma once
namespace eng {
class World;

// The services every run has, in frame-hook order: input, tweens, the overlay pass
// (null drawing), the scene manager. Stored settings are opened separately (data folder).
void installStandardServices(World& world);
}  // namespace eng
