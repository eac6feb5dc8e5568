/*
 * Declares the health registration call; Registry is only forward-declared, sparing includers its
 * header.
 */
#pragma once

namespace eng {
class Registry;
}

namespace rotline {

void registerHealthComponents(eng::Registry& registry);

}  // namespace rotline
