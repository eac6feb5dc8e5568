/*
 * Declares the call that adds weapons and pick-ups to a registry.
 */
#pragma once
namespace eng {
class Registry;
}

namespace rotline {
void registerArsenalComponents(eng::Registry& registry);
}
