#include "engine/scene/node_reader.h"

#include <exception>

#include "engine/core/layers.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/templates.h"

namespace eng {

void NodeReader::failAt(const JsonPointer& at, const std::string& what) {
    errors_.push_back(errorLine(file_, at, what));
    ++failures_;
}

void NodeReader::resolveLater(std::string path, std::function<std::string(Object*)> assign) {
    references_.push_back({owner_, at_, std::move(path), std::move(assign)});
}

template <class T>
bool NodeReader::readValue(const nlohmann::json& j, T& out, const JsonPointer& at) {
    std::size_t before = failures_;
    at_ = at;
    FieldTraits<T>::read(j, out, *this);
    return failures_ == before;
}

std::unique_ptr<SceneObject> NodeReader::build(const nlohmann::json& node, const JsonPointer& at) {
    if (!node.is_object()) {
        failAt(at, "expected an object");
        return nullptr;
    }
    std::unique_ptr<SceneObject> object;
    if (auto name = node.find("template"); name != node.end()) object = fromTemplate(*name, at / "template");
    bool templated = object != nullptr;
    if (!object) object = std::make_unique<SceneObject>();
    apply(*object, node, at, templated);
    return object;
}

std::unique_ptr<SceneObject> NodeReader::fromTemplate(const nlohmann::json& name, const JsonPointer& at) {
    if (!name.is_string() || name.get<std::string>().empty()) {
        failAt(at, "expected a template name");
        return nullptr;
    }
    if (!World::exists()) {
        failAt(at, "templates need a running world");
        return nullptr;
    }
    std::vector<std::string> problems;
    const SceneObject* prototype = World::current().service<Templates>().prototype(name.get<std::string>(), problems);
    for (const auto& p : problems) failAt(at, p);
    return prototype ? copyTree(*prototype) : nullptr;
}

void NodeReader::apply(SceneObject& object, const nlohmann::json& node, const JsonPointer& at, bool templated) {
    // Only what the template brought is merged into; entries added here stay separate.
    const std::size_t inheritedComponents = templated ? object.components().size() : 0;
    const std::size_t inheritedChildren = templated ? object.transform().childCount() : 0;
    for (const auto& [key, value] : node.items()) {
        const JsonPointer here = at / key;
        if (key == "template") continue;
        if (key == "name") {
            readValue(value, object.name, here);
        } else if (key == "active") {
            bool active = true;
            if (readValue(value, active, here)) object.setActive(active);
        } else if (key == "tag") {
            readValue(value, object.tag, here);
        } else if (key == "layer") {
            readLayer(object, value, here);
        } else if (key == "position") {
            Vec3 p;
            if (readValue(value, p, here)) object.transform().setLocalPosition(p);
        } else if (key == "rotation") {
            Quat q;
            if (readValue(value, q, here)) object.transform().setLocalRotation(q);
        } else if (key == "scale") {
            Vec3 s;
            if (readValue(value, s, here)) object.transform().setLocalScale(s);
        } else if (key == "components" || key == "children") {
            if (!value.is_array()) {
                failAt(here, "expected a list");
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (key == "components") readComponent(object, value[i], here / i, inheritedComponents);
                else readChild(object, value[i], here / i, inheritedChildren);
            }
        } else {
            failAt(here, "unknown key '" + key + "'");
        }
    }
}

void NodeReader::readLayer(SceneObject& object, const nlohmann::json& value, const JsonPointer& at) {
    int index = -1;
    if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() < kLayerCount)
        index = value.get<int>();
    else if (value.is_string()) index = layers().index(value.get<std::string>());
    if (index < 0) failAt(at, "expected a layer number 0-31 or one of " + layers().list());
    else object.layer = index;
}

void NodeReader::readComponent(SceneObject& object, const nlohmann::json& entry, const JsonPointer& at,
                               std::size_t inheritedComponents) {
    if (!entry.is_object()) {
        failAt(at, "expected an object");
        return;
    }
    auto typeName = entry.find("type");
    if (typeName == entry.end() || !typeName->is_string()) {
        failAt(at / "type", "expected the name of a component type");
        return;
    }
    const TypeInfo* type = Registry::instance().find(typeName->get<std::string>());
    if (!type) {
        failAt(at / "type", "unknown component type '" + typeName->get<std::string>() + "'");
        return;
    }
    if (type->type == typeid(Transform)) {
        failAt(at / "type", "the transform is set through position, rotation and scale");
        return;
    }
    Component* component = nullptr;
    for (std::size_t i = 1; i < inheritedComponents && !component; ++i)
        if (&object.components()[i]->type() == type) component = object.components()[i].get();
    if (!component) component = &object.adopt(type->create(), *type);

    owner_ = &object;
    for (const auto& [key, value] : entry.items()) {
        const JsonPointer here = at / key;
        if (key == "type") continue;
        if (key == "enabled") {
            bool enabled = true;
            if (readValue(value, enabled, here)) component->setEnabled(enabled);
        } else if (const FieldInfo* field = type->field(key)) {
            at_ = here;
            try {
                field->read(*component, value, *this);
            } catch (const std::exception& e) {
                fail(e.what());
            }
        } else {
            failAt(here, "unknown field '" + key + "' of " + type->name);
        }
    }
}

void NodeReader::readChild(SceneObject& parent, const nlohmann::json& entry, const JsonPointer& at,
                           std::size_t inheritedChildren) {
    // A named entry without a template of its own refines the template's child of that name.
    auto name = entry.is_object() && !entry.contains("template") ? entry.find("name") : entry.end();
    if (name != entry.end() && name->is_string()) {
        for (std::size_t i = 0; i < inheritedChildren; ++i) {
            SceneObject& child = parent.transform().child(i).object();
            if (child.name == name->get<std::string>()) {
                apply(child, entry, at, true);
                return;
            }
        }
    }
    if (auto child = build(entry, at)) parent.transform().addChild(std::move(child));
}

void NodeReader::resolve(const std::function<SceneObject*(std::string_view)>& absolute) {
    for (const auto& ref : references_) {
        std::string problem = resolveOne(ref, absolute);
        if (!problem.empty()) failAt(ref.at, problem);
    }
    references_.clear();
}

std::string NodeReader::resolveOne(const Reference& ref, const std::function<SceneObject*(std::string_view)>& absolute) {
    std::string_view path = ref.path;
    std::string_view typeName;
    if (auto hash = path.find('#'); hash != std::string_view::npos) {
        typeName = path.substr(hash + 1);
        path = path.substr(0, hash);
    }
    SceneObject* object = nullptr;
    if (path.starts_with('/')) object = absolute(path.substr(1));
    else if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../")) object = ref.owner->find(path);
    else return "expected a path starting with /, ./ or ../, not '" + ref.path + "'";
    if (!object) return "nothing at '" + std::string(path) + "'";

    Object* target = object;
    if (!typeName.empty()) {
        const TypeInfo* type = Registry::instance().find(typeName);
        if (!type) return "unknown component type '" + std::string(typeName) + "' in '" + ref.path + "'";
        target = object->getComponent(*type);
        if (!target) return "'" + std::string(path) + "' has no " + std::string(typeName);
    }
    std::string problem = ref.assign(target);
    return problem.empty() ? "" : "'" + ref.path + "': " + problem;
}

}  // namespace eng
