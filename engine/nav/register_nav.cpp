/*
 * Adds the navmesh surface and agent components to a registry under their class names.
 */
#include "engine/nav/register_nav.h"

#include "engine/core/registry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"

namespace eng {

void registerNavComponents(Registry& registry) {
    registry.add<NavMeshSurface>("NavMeshSurface");
    registry.add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace eng
