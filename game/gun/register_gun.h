/*
 * Declares the gun registration entry point; the registry is only forward-declared.
 */
#pragma once
namespace eng {
class Registry;
}

namespace rotline {
void registerGunComponents(eng::Registry& registry);
}
