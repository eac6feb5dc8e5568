#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SceneObject;
class World;

// A loaded scene: a name and the root objects it owns.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();

    const std::string& name() const { return name_; }
    World* world() const { return world_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

    // "/Canvas/pnPause" or "Canvas/pnPause": a root by name, then children by name.
    SceneObject* find(std::string_view path) const;

    // Adds a root; once the scene is in a world, the object goes live if active.
    SceneObject& addRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> releaseRoot(SceneObject& object);

private:
    friend class World;
    friend class Transform;
    std::string name_;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace eng
