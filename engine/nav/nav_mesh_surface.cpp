#include "engine/nav/nav_mesh_surface.h"

#include "engine/nav/nav_scene_geometry.h"
#include "engine/nav/navigation.h"

namespace eng {

void NavMeshSurface::onEnable() {
    Navigation& nav = Navigation::current();
    NavMeshData data = nav.takePrepared(object().path());
    // Built by hand or spawned after the load: baked here, still through the cache.
    if (!data) data = nav.bake(gatherLevel(object(), obstacleLayers), *this, object().path());
    nav.activate(*this, data);
}

void NavMeshSurface::onDisable() { Navigation::current().deactivate(*this); }

}  // namespace eng
