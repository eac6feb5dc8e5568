/*
 * Adds the body, the colliders and the character controller to a registry, each type paired with a
 * string name equal to its class name. Changing a string changes the name its component is
 * registered under, even if the class stays the same.
 */
#include "engine/physics/register_physics.h"

#include "engine/core/registry.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_collider.h"

namespace eng {

void registerPhysicsComponents(Registry& registry) {
    registry.add<Rigidbody>("Rigidbody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<TerrainCollider>("TerrainCollider");
    registry.add<CharacterController>("CharacterController");
}

}  // namespace eng
