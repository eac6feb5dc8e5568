/*
 * Turns parsed scene nodes into live objects in two steps. build() walks the tree, creates each
 * object and its components and reads their fields; references met on the way are only queued,
 * because their targets may not exist yet. resolve() then looks up each queued path and hands the
 * target to the field's assign function. A field that fails adds an error line and the work goes
 * on, so the caller checks failed() after both steps.
 */
#include "engine/scene/node_reader.h"

#include <exception>

#include "engine/core/registry.h"

namespace eng {

// Needs a field being read, since the error line takes its place from field_. The count is kept
// apart from errors_, which belongs to the caller and may already hold lines from elsewhere.
void NodeReader::fail(const std::string& what) {
    errors_.push_back(field_->origin.line(what));
    ++failures_;
}

// Stores the owner and field of the moment, because both have moved on by the time resolve() runs.
// The nodes must therefore outlive the queued references.
void NodeReader::resolveLater(std::string path, std::function<std::string(Object*)> assign) {
    references_.push_back({owner_, field_, std::move(path), std::move(assign)});
}

std::unique_ptr<SceneObject> NodeReader::build(const SceneNode& node) {
    auto object = std::make_unique<SceneObject>(node.name);
    object->tag = node.tag;
    object->layer = node.layer;
    object->setActive(node.active);
    Transform& t = object->transform();
    t.setLocalPosition(node.position);
    t.setLocalRotation(node.rotation);
    t.setLocalScale(node.scale);
    if (node.templateRoot >= 0) {
        // Grows on demand: root number 2 in an empty list makes room for three entries.
        if (templateRoots_.size() <= static_cast<std::size_t>(node.templateRoot))
            templateRoots_.resize(static_cast<std::size_t>(node.templateRoot) + 1);
        templateRoots_[static_cast<std::size_t>(node.templateRoot)] = object.get();
    }
    for (const ComponentNode& c : node.components) readComponent(*object, c);
    // The raw pointers kept for references stay good while ownership passes up the tree: moving a
    // unique_ptr does not move the object.
    for (const SceneNode& child : node.children) t.addChild(build(child));
    return object;
}

void NodeReader::readComponent(SceneObject& object, const ComponentNode& node) {
    Component& component = object.adopt(node.type->create(), *node.type);
    owner_ = &object;
    for (const FieldNode& f : node.fields) {
        field_ = &f;
        if (f.name == "enabled") {
            // A bad value is reported through fail(), not returned, so an unchanged count is the
            // sign of success. On failure the component keeps the enabled state it had.
            const std::size_t before = failures_;
            bool enabled = true;
            FieldTraits<bool>::read(*f.value, enabled, *this);
            if (failures_ == before) component.setEnabled(enabled);
            continue;
        }
        try {
            // Dereferenced unchecked: apart from "enabled", the node pass admits only field names
            // the type knows.
            node.type->field(f.name)->read(component, *f.value, *this);
        } catch (const std::exception& e) {
            fail(e.what());
        }
    }
}

void NodeReader::resolve(const std::function<SceneObject*(std::string_view)>& absolute) {
    for (const auto& ref : references_) {
        std::string problem = resolveOne(ref, absolute);
        if (problem.empty()) continue;
        errors_.push_back(ref.field->origin.line(problem));
        ++failures_;
    }
    references_.clear();
}

// Returns an empty string on success, otherwise the problem without its place, which resolve()
// adds. For "./Arm#Light" the path is "./Arm" and the type "Light"; without a '#' the target is
// the object itself.
std::string NodeReader::resolveOne(const Reference& ref, const std::function<SceneObject*(std::string_view)>& absolute) {
    std::string_view path = ref.path;
    std::string_view typeName;
    if (auto hash = path.find('#'); hash != std::string_view::npos) {
        typeName = path.substr(hash + 1);
        path = path.substr(0, hash);
    }
    SceneObject* object = nullptr;
    if (path.starts_with('/')) {
        // In a template, "/" is its root node.
        const int root = ref.field->root;
        // With root -1, "/Door/Handle" reaches `absolute` as "Door/Handle".
        object = root < 0 ? absolute(path.substr(1)) : templateRoots_.at(static_cast<std::size_t>(root))->find(path.substr(1));
    } else if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../")) {
        object = ref.owner->find(path);
    } else {
        return "expected a path starting with /, ./ or ../, not '" + ref.path + "'";
    }
    if (!object) return "nothing at '" + std::string(path) + "'";

    Object* target = object;
    if (!typeName.empty()) {
        const TypeInfo* type = Registry::instance().find(typeName);
        if (!type) return "unknown component type '" + std::string(typeName) + "' in '" + ref.path + "'";
        target = object->getComponent(*type);
        if (!target) return "'" + std::string(path) + "' has no " + std::string(typeName);
    }
    // The field has the last word: assign can still refuse the target by returning a message.
    std::string problem = ref.assign(target);
    return problem.empty() ? "" : "'" + ref.path + "': " + problem;
}

}  // namespace eng
