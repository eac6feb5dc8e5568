/*
 * Declares the call that adds strike components to a registry.
 */
#pragma once

namespace eng {
class Registry;
}

namespace rotline {

void registerStrikeComponents(eng::Registry& registry);

}  // namespace rotline
