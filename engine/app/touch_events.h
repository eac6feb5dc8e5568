#pragma once
namespace eng {
class World;

// Sends the window's finger events to the pointer routing (fingers are pointers 1, 2, …)
// and marks touch as in use at the first one. SDL's mouse events made up from touches
// are ignored, so a finger is never routed twice.
void forwardTouches(World& world);
}  // namespace eng
