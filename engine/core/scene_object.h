#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/value.h"

namespace eng {

class Component;
class Transform;
class Scene;
class World;
struct TypeInfo;

// A node of a scene: name, tag, layer, active flag, a transform and components in
// the order they were added. It owns its components and, through its transform, its children.
class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    World* world() const;
    std::string describeForLog() const override { return name; }
    // "/Canvas/pnPause": the names from the scene root down.
    std::string path() const;

    // Defined in registry.h, which registers T on first use.
    template <class T>
    T& addComponent();
    Component& addComponent(const TypeInfo& type);
    // Adds an already built component (scene loading, cloning).
    Component& adopt(std::unique_ptr<Component> component, const TypeInfo& type);

    template <class T>
    T* getComponent() const;
    Component* getComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A descendant by relative path ("muzzle", "TouchCanvas/Slider").
    SceneObject* find(std::string_view path) const;

    // Named messages: delivered to every component here that has an operation of that name.
    void sendMessage(std::string_view op, const Value& arg = {}, Receiver receiver = Receiver::Required) const;
    // Self and active descendants.
    void broadcastMessage(std::string_view op, const Value& arg = {}, Receiver receiver = Receiver::Required) const;
    // Self and ancestors.
    void sendMessageUpwards(std::string_view op, const Value& arg = {}, Receiver receiver = Receiver::Required) const;

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class Component;

    int deliver(std::string_view op, const Value& arg) const;
    void countWalk() const;  // for the world's tally of a frame's object traffic

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace eng {

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

}  // namespace eng
