/*
 * Enters each render component type in the registry under a text name. The names are written out
 * rather than derived from the types, so renaming a class does not change its registered name.
 */
#include "engine/render/register_render.h"

#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"

namespace eng {

void registerRenderComponents(Registry& registry) {
    registry.add<Camera>("Camera");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Light>("Light");
    registry.add<RenderSettings>("RenderSettings");
    registry.add<LineRenderer>("LineRenderer");
    registry.add<ParticleSystem>("ParticleSystem");
}

}  // namespace eng
