/*
 * Declares the call that registers the game's ad components; the registry is only forward
 * declared.
 */
#pragma once
namespace eng {
class Registry;
}

namespace rotline {
void registerAdsComponents(eng::Registry& registry);
}
