/*
 * Forward-declares the registry, so that callers need not include its header.
 */
#pragma once
namespace eng {
class Registry;
}

namespace rotline {
void registerEnemiesComponents(eng::Registry& registry);
}
