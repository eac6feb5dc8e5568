/*
 * Clones a tree of objects in two passes: the first creates objects and components and notes which
 * copy stands for which original, the second copies component fields through those notes. The
 * clone comes back detached and owned by the caller. Instantiating then hands it to a parent or a
 * scene, and a template's clone is placed before that.
 */
#include "engine/scene/instantiate.h"

#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/core/describe.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace eng {

namespace {

class TreeCopy : public CloneMap {
public:
    explicit TreeCopy(std::function<bool(const Component&)> keep = nullptr) : keep_(std::move(keep)) {}

    std::unique_ptr<SceneObject> copy(const SceneObject& original) {
        auto root = copyObjects(original);
        // Fields go last: by then every object a reference may point at has its copy.
        for (auto [from, to] : components_)
            for (const FieldInfo& field : from->type().fields) field.copy(*to, *from, *this);
        return root;
    }

    // A reference into the tree leads to its copy; one to something outside it, or to a component
    // that keep_ refused, stays as it was, null included.
    Object* map(Object* original) const override {
        auto it = copies_.find(original);
        return it == copies_.end() ? original : it->second;
    }

private:
    std::unique_ptr<SceneObject> copyObjects(const SceneObject& from) {
        auto to = std::make_unique<SceneObject>(from.name);
        to->tag = from.tag;
        to->layer = from.layer;
        to->setActive(from.activeSelf());
        Transform& t = to->transform();
        t.setLocalPosition(from.transform().localPosition());
        t.setLocalRotation(from.transform().localRotation());
        t.setLocalScale(from.transform().localScale());
        copies_[&from] = to.get();
        copies_[&from.transform()] = &t;
        for (const auto& c : from.components()) {
            // The new object already has its transform, filled in above, so the original's is not
            // created again.
            if (c.get() == &from.transform() || (keep_ && !keep_(*c))) continue;
            Component& copy = to->adopt(c->type().create(), c->type());
            copy.setEnabled(c->enabled());
            copies_[c.get()] = &copy;
            components_.emplace_back(c.get(), &copy);
        }
        for (std::size_t i = 0; i < from.transform().childCount(); ++i)
            t.addChild(copyObjects(from.transform().child(i).object()));
        return to;
    }

    std::function<bool(const Component&)> keep_;
    std::unordered_map<const Object*, Object*> copies_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

// Ownership passes to the parent, or without one to the active scene, or to the persistent scene
// when none is active.
SceneObject& attachClone(std::unique_ptr<SceneObject> copy, Transform* parent) {
    copy->name += "(Clone)";
    if (parent) return parent->addChild(std::move(copy));
    World& world = World::current();
    Scene& scene = world.activeScene() ? *world.activeScene() : world.persistentScene();
    return scene.addRoot(std::move(copy));
}

}  // namespace

std::unique_ptr<SceneObject> copyTree(const SceneObject& original) { return TreeCopy().copy(original); }

std::unique_ptr<SceneObject> copyTree(const SceneObject& original, const std::function<bool(const Component&)>& keep) {
    return TreeCopy(keep).copy(original);
}

// The clone keeps the original's local placement, so under a parent it stands relative to that
// parent.
SceneObject& instantiate(const SceneObject& original, Transform* parent) { return attachClone(copyTree(original), parent); }

SceneObject& instantiate(const TemplateRef& ref, Vec3 position, Quat rotation, Transform* parent) {
    std::vector<std::string> problems;
    const SceneObject* prototype = World::current().service<Templates>().prototype(ref.name, problems);
    if (!prototype)
        throw std::runtime_error("cannot instantiate template '" + ref.name + "'" +
                                 (problems.empty() ? "" : ": " + problems.front()));
    auto copy = copyTree(*prototype);
    // Placed before it goes live, so its first hooks already see where it stands.
    Transform& t = copy->transform();
    // The position is given in world space: under an unrotated, unscaled parent at (10, 0, 0), a
    // position of (12, 0, 0) becomes the local (2, 0, 0).
    t.setLocalPosition(parent ? parent->inverseTransformPoint(position) : position);
    // Undoing the parent's rotation first makes parent times local come out as the rotation asked
    // for. The scale stays the prototype's local one.
    t.setLocalRotation(parent ? parent->rotation().inverse() * rotation : rotation);
    return attachClone(std::move(copy), parent);
}

}  // namespace eng
