/*
 * Keeps each object's pose relative to its parent, along with the links of the object tree. World
 * values are computed from the local ones on request, and setting a world value rewrites the local
 * one. Search templates of SceneObject are defined at the end, where Transform is complete,
 * because they walk through its children and parents.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

// Position, rotation and scale relative to the parent. The transform holds its
// object's children; reparenting moves ownership with it.
class Transform : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::euler(degrees); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // Directions take rotation only; position and scale do not affect them.
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    // Moves along world axes, whereas rotate() turns about the object's own axes.
    void translate(Vec3 delta) { setPosition(position() + delta); }
    void rotate(Vec3 eulerDegrees) { localRotation_ = localRotation_ * Quat::euler(eulerDegrees); }
    void lookAt(Vec3 worldPoint, Vec3 up = Vec3::up());

    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (null: to the root of its scene).
    void setParent(Transform* parent, bool keepWorldPosition = true);
    // Takes a tree built outside any scene as the last child; it goes live with this object.
    SceneObject& addChild(std::unique_ptr<SceneObject> child);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const;
    Transform* find(std::string_view name) const;
    Transform& root();
    bool isChildOf(const Transform& other) const;
    std::size_t siblingIndex() const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class World;

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    // Not owning; it must name the transform whose children_ holds this object, and is null for a
    // root.
    Transform* parent_ = nullptr;
    // Owns the child objects, so erasing an entry frees that child's whole tree unless the pointer
    // was moved out first.
    std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace eng

namespace eng {

// Collects the full list and takes its first entry, so it costs as much as the plural form.
template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    auto all = getComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    // An inactive object hides its whole subtree, but a tree outside any scene is searched
    // regardless, since it cannot be active yet.
    if (!includeInactive && !activeInHierarchy_ && scene_) return out;
    countWalk();
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    // Own components come before those of the children, which are added depth first in child
    // order.
    for (std::size_t i = 0; i < transform_->childCount(); ++i) {
        auto more = transform_->child(i).object().template getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// Starts at the object itself and climbs until the nearest match.
template <class T>
T* SceneObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* found = t->object().template getComponent<T>()) return found;
    return nullptr;
}

}  // namespace eng
