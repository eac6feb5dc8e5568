/*
 * Declares the progress registration; a forward-declared Registry is enough for a reference.
 */
#pragma once
namespace eng {
class Registry;
}

namespace rotline {
void registerProgressComponents(eng::Registry& registry);
}
