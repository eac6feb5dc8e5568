/*
 * Collects the triangles a navmesh is baked from, sorted into ground and obstacles by layer. One
 * route reads live objects; the other walks a scene's nodes, reading components detached and
 * working out world positions itself from the chain of parent nodes. Both must apply the same
 * filters, since the bake's cache key is a hash of this input.
 */
#include "engine/nav/nav_scene_geometry.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {
// Active up to the root, whatever the root itself: a level bakes while it is being
// switched on, before its children have heard of it.
bool activeBelow(const SceneObject& object, const SceneObject& root) {
    for (const Transform* t = &object.transform(); t && &t->object() != &root; t = t->parent())
        if (!t->object().activeSelf()) return false;
    return true;
}
}  // namespace

NavInput gatherLevel(const SceneObject& root, LayerMask obstacleLayers) {
    NavInput input;
    for (const Collider* c : root.getComponentsInChildren<Collider>(true)) {
        // Looks for a body on the collider's own object alone; one on a parent does not exclude
        // it.
        if (c->isTrigger || !c->enabled() || !activeBelow(c->object(), root) || c->object().getComponent<Rigidbody>()) continue;
        c->appendTriangles(obstacleLayers.contains(c->object().layer) ? input.obstacles : input.ground);
    }
    return input;
}

namespace {

// One walk over a scene's nodes. visit and gather share the chain, and each pushes and pops its
// node in pairs, so it always matches the node being read.
struct NodeWalk {
    explicit NodeWalk(const LoadSource& source) : source(source) {}
    const LoadSource& source;
    const TypeInfo* surfaceType = Registry::instance().find(typeid(NavMeshSurface));
    const TypeInfo* bodyType = Registry::instance().find(typeid(Rigidbody));
    std::vector<SurfaceToBake> surfaces;
    std::vector<const SceneNode*> chain;  // from a root down to the node being read

    Vec3 toWorld(Vec3 p) const {
        // Innermost node first, each scaling, then rotating, then moving. Point (1,0,0) in an
        // unrotated node of scale 2 at (5,0,0) becomes (7,0,0); a plain parent at (0,0,10) makes
        // it (7,0,10).
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->rotation * scale(p, (*it)->scale) + (*it)->position;
        return p;
    }

    // Like gatherLevel: the surface's node counts whether active or not, the nodes below only when active.
    void gather(const SceneNode& node, bool surfaceNode, SurfaceToBake& surface) {
        // Returning here drops the whole subtree, as an inactive parent does for live objects.
        if (!surfaceNode && !node.active) return;
        chain.push_back(&node);
        if (!bodyType || !node.component(*bodyType)) {
            const ToWorld world = [this](Vec3 p) { return toWorld(p); };
            for (const ComponentNode& c : node.components) {
                if (!isColliderType(*c.type)) continue;
                auto component = readDetached(c, source.layers);
                const auto* collider = static_cast<const Collider*>(component.get());
                if (!collider || collider->isTrigger || !collider->enabled()) continue;
                collider->appendTriangles(
                    surface.obstacleLayers.contains(node.layer) ? surface.input.obstacles : surface.input.ground, world);
            }
        }
        for (const SceneNode& child : node.children) gather(child, false, surface);
        chain.pop_back();
    }

    void visit(const SceneNode& node, const std::string& parentPath) {
        // Has to equal the live object's path(), by which the surface later claims its prepared
        // navmesh.
        const std::string path = parentPath + "/" + node.name;
        if (const ComponentNode* s = surfaceType ? node.component(*surfaceType) : nullptr) {
            if (auto read = readDetached(*s, source.layers)) {
                const auto& surface = static_cast<const NavMeshSurface&>(*read);
                SurfaceToBake bake{path, surface, surface.obstacleLayers, {}};
                // Runs before visit pushes the node, because gather pushes it too; the other order
                // would apply its transform twice.
                gather(node, true, bake);
                surfaces.push_back(std::move(bake));
            }
        }
        chain.push_back(&node);
        // The search goes on below a surface, so a nested one gets its own entry while its
        // colliders also count for the outer one.
        for (const SceneNode& child : node.children) visit(child, path);
        chain.pop_back();
    }
};

}  // namespace

std::vector<SurfaceToBake> surfacesIn(const SceneNodes& nodes, const LoadSource& source) {
    NodeWalk walk(source);
    for (const SceneNode& root : nodes.roots) walk.visit(root, "");
    return std::move(walk.surfaces);
}

}  // namespace eng
