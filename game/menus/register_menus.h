/*
 * Declares the single call that registers the menu components; a forward declaration of the
 * registry is enough for a reference.
 */
#pragma once
namespace eng {
class Registry;
}

namespace rotline {
void registerMenusComponents(eng::Registry& registry);
}
