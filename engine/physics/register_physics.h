/*
 * Declares the registration call for physics components; a forward declaration of Registry
 * suffices.
 */
#pragma once
namespace eng {
class Registry;
void registerPhysicsComponents(Registry& registry);
}  // namespace eng
