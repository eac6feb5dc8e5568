/*
 * Works out world poses by walking up the parent chain on every call, so nothing is cached and a
 * parent's change shows at once in its children. World setters convert back into local values. The
 * second half edits the tree: ownership of an object moves between child lists or scene roots, and
 * the world then refreshes its scene and its activation.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace eng {

void Transform::setLocalPosition(Vec3 p) {
    if (!p.finite()) {
        logError(object().name + ": refused a position that is not a finite number");
        return;
    }
    localPosition_ = p;
}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

// The result still passes the finite check in setLocalPosition().
void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::setRotation(Quat q) { localRotation_ = parent_ ? parent_->rotation().inverse() * q : q; }

// Multiplies scales axis by axis and ignores rotation, so it is only approximate under a rotated
// parent with uneven scale.
Vec3 Transform::lossyScale() const { return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_; }

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = localRotation_ * scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes the steps of transformPoint() in reverse: parents first, then offset, rotation and scale.
// A zero scale axis is divided by 1 instead.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation_.inverse() * (p - localPosition_);
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return {unrotated.x / safe(localScale_.x), unrotated.y / safe(localScale_.y), unrotated.z / safe(localScale_.z)};
}

void Transform::lookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 dir = worldPoint - position();
    // Points closer than about 1e-6 give no usable direction, so the rotation stays.
    if (dir.sqrLength() > 1e-12f) setRotation(Quat::lookRotation(dir, up));
}

Transform& Transform::child(std::size_t index) const { return children_.at(index)->transform(); }

// Looks at direct children only and returns the first match.
Transform* Transform::find(std::string_view name) const {
    for (auto& c : children_)
        if (c->name == name) return &c->transform();
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// A root gives 0, whatever its place in the scene.
std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& list = parent_->children_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &object()) return i;
    return 0;
}

SceneObject& Transform::addChild(std::unique_ptr<SceneObject> child) {
    SceneObject& ref = *child;
    ref.transform().parent_ = this;
    children_.push_back(std::move(child));
    if (World* w = object().world()) {
        w->attachTree(ref, object().scene());
        w->refreshActivation(ref);
    }
    return ref;
}

void Transform::setParent(Transform* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // A cycle would make the parent walks endless, and the tree would own itself.
    if (parent && parent->isChildOf(*this)) {
        logError(object().name + ": cannot become a child of its own descendant");
        return;
    }
    SceneObject& self = object();
    // Read before parent_ changes, as these getters go through the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    std::unique_ptr<SceneObject> owned;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &self; });
        owned = std::move(*it);
        siblings.erase(it);
    } else if (self.scene()) {
        owned = self.scene()->releaseRoot(self);
    } else {
        logError(self.name + ": an object outside any scene cannot be reparented");
        return;
    }
    Scene* scene = parent ? parent->object().scene() : self.scene();
    parent_ = parent;
    if (parent) parent->children_.push_back(std::move(owned));
    else scene->roots_.push_back(std::move(owned));

    if (keepWorldPosition) {
        // World scale 2 under a parent of scale 4 becomes local scale 0.5.
        Vec3 parentScale = parent ? parent->lossyScale() : Vec3::one();
        auto safe = [](float v) { return v == 0 ? 1.0f : v; };
        localScale_ = {worldScale.x / safe(parentScale.x), worldScale.y / safe(parentScale.y),
                       worldScale.z / safe(parentScale.z)};
        setRotation(worldRot);
        setPosition(worldPos);
    }
    if (World* w = scene ? scene->world() : nullptr) {
        // The scene must be set first, because activation treats an object without one as
        // inactive.
        w->attachTree(self, scene);
        w->refreshActivation(self);
    }
}

}  // namespace eng
