/*
 * Declares the call that enters the interface components in a Registry.
 */
#pragma once
namespace eng {
class Registry;
}

namespace eng::ui {
void registerUiComponents(Registry& registry);
}
