/*
 * Builds and tears down scene nodes, resolves relative paths and delivers named messages.
 * Components reach a node through adopt(), apart from the transform, which the constructor wires
 * itself. The three message calls differ in which nodes they visit, but all go through deliver()
 * and add up its counts, so a missing receiver is reported once for the whole call.
 */
#include "engine/core/scene_object.h"

#include "engine/core/describe.h"
#include "engine/core/guard.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace eng {

// The transform goes in first and so sits at index 0, which the destructor relies on to delete it
// last. Its links and created_ flag are set by hand because it does not pass through adopt().
SceneObject::SceneObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->object_ = this;
    t->type_ = &Registry::instance().ensure<Transform>();
    t->created_ = true;
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Released before anything else, so handles to this object already read null while its
    // children and components are destroyed.
    releaseSlot();
    // Children first, then this object's components, the transform last.
    transform_->children_.clear();
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

World* SceneObject::world() const { return scene_ ? scene_->world() : nullptr; }

void SceneObject::countWalk() const {
    if (World* w = world()) ++w->traffic_.walked;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside a world just the object's own flag changes; activeInHierarchy_ stays as it was.
    if (World* w = world()) w->refreshActivation(*this);
}

std::string SceneObject::path() const {
    std::string p;
    // Walks from this node up and prepends each name: "/pnPause", then "/Canvas/pnPause".
    for (const Transform* t = transform_; t; t = t->parent()) p = "/" + t->object().name + p;
    return p;
}

Component& SceneObject::addComponent(const TypeInfo& type) { return adopt(type.create(), type); }

Component& SceneObject::adopt(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& c = *component;
    c.object_ = this;
    c.type_ = &type;
    components_.push_back(std::move(component));
    // The component is linked and stored before activation, so it can already reach its object. On
    // an inactive node it is stored without being activated.
    if (activeInHierarchy_) {
        if (World* w = world()) w->activateComponent(c);
    }
    return c;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    // Matches the exact registered class by address, whereas the template version uses
    // dynamic_cast and also accepts derived classes.
    for (const auto& c : components_)
        if (c->type_ == &type) return c.get();
    return nullptr;
}

SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" equals "a/b", and an empty path returns this object.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            Transform* parent = at->transform_->parent();
            // Stepping above a root gives null, which ends the loop.
            at = parent ? &parent->object() : nullptr;
            continue;
        }
        Transform* child = at->transform_->find(part);
        at = child ? &child->object() : nullptr;
    }
    return const_cast<SceneObject*>(at);
}

int SceneObject::deliver(std::string_view op, const Value& arg) const {
    int delivered = 0;
    // Indexed, with the size read again each time, because an operation may add a component and
    // reallocate the vector; the newcomer is then visited too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const OpInfo* info = c->type_ ? c->type_->op(op) : nullptr;
        if (!info) continue;
        ++delivered;
        guard(c, info->name.c_str(), [&] { info->call(*c, arg); });
    }
    return delivered;
}

namespace {
void reportNoReceiver(const SceneObject& o, std::string_view op) {
    logError(o.name + ": message '" + std::string(op) + "' has no receiver");
}
}  // namespace

void SceneObject::sendMessage(std::string_view op, const Value& arg, Receiver receiver) const {
    if (deliver(op, arg) == 0 && receiver == Receiver::Required) reportNoReceiver(*this, op);
}

void SceneObject::broadcastMessage(std::string_view op, const Value& arg, Receiver receiver) const {
    int delivered = 0;
    std::vector<const SceneObject*> stack{this};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        // The starting object gets the message even when inactive; an inactive descendant is
        // skipped along with everything below it.
        if (o != this && !o->activeInHierarchy_) continue;
        o->countWalk();
        delivered += o->deliver(op, arg);
        // Children are pushed last to first so that the stack pops the first child next, giving
        // parent-first, in-order delivery.
        for (std::size_t i = o->transform_->childCount(); i-- > 0;) stack.push_back(&o->transform_->child(i).object());
    }
    if (delivered == 0 && receiver == Receiver::Required) reportNoReceiver(*this, op);
}

void SceneObject::sendMessageUpwards(std::string_view op, const Value& arg, Receiver receiver) const {
    int delivered = 0;
    // Ancestors are not checked for being active.
    for (const Transform* t = transform_; t; t = t->parent()) delivered += t->object().deliver(op, arg);
    if (delivered == 0 && receiver == Receiver::Required) reportNoReceiver(*this, op);
}

}  // namespace eng
