/*
 * Declares the function that adds the animation components to a Registry.
 */
#pragma once
namespace eng {
class Registry;
void registerAnimComponents(Registry& registry);
}  // namespace eng
