/*
 * Owns a scene's root objects and resolves paths starting from them. A new root is stored first
 * and then, if the scene is in a world, its tree is attached before its activation is refreshed.
 * Releasing a root hands ownership to the caller and does not notify the world.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace eng {

Scene::~Scene() { roots_.clear(); }

SceneObject* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& root : roots_) {
        if (root->name != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss below one moves on to the next.
        if (SceneObject* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject& Scene::addRoot(std::unique_ptr<SceneObject> object) {
    SceneObject& ref = *object;
    roots_.push_back(std::move(object));
    if (world_) {
        world_->attachTree(ref, this);
        world_->refreshActivation(ref);
    }
    return ref;
}

std::unique_ptr<SceneObject> Scene::releaseRoot(SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    // Moved out before erase(), which would otherwise delete the object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace eng
