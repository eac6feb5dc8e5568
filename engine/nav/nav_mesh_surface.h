#pragma once
// Marks the root of a level whose static colliders make a navmesh. Enabling it makes
// its navmesh the one agents walk on; colliders on `obstacleLayers` block but are
// never walked on.
#include "engine/core/component.h"
#include "engine/core/describe.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/physics/layer_mask.h"

namespace eng {

class NavMeshSurface : public Component, public NavBuildSettings {
public:
    LayerMask obstacleLayers;

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<NavMeshSurface>& d) {
        for (const auto& [name, member] : NavBuildSettings::fields) d.field(name, member);
        d.field("obstacleLayers", &NavMeshSurface::obstacleLayers);
    }
};

}  // namespace eng
