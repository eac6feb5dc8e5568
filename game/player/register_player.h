/*
 * Declares the player components' registration, needing only a forward declaration of the
 * registry.
 */
#pragma once
namespace eng {
class Registry;
}

namespace rotline {
void registerPlayerComponents(eng::Registry& registry);
}
