#pragma once
namespace eng {
class World;

// The services every run has, in frame-hook order: the window's event pump (closed
// until opened), input, pointer routing, physics, animation, tweens, the overlay pass, the renderer (null until attached)
// with the user interface's pass, the scene manager. Stored settings are opened separately (data folder).
void installStandardServices(World& world);
}  // namespace eng
