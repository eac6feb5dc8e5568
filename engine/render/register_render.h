/*
 * Declares the render components' registration; Registry needs no include here.
 */
#pragma once
namespace eng {
class Registry;
void registerRenderComponents(Registry& registry);
}  // namespace eng
