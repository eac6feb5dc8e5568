#pragma once
// Builds objects from the nodes of scene and template files. Every problem becomes a
// line "FILE: /json/pointer: message"; reading goes on so one pass reports them all.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.h"
#include "engine/core/field_traits.h"

namespace eng {

class NodeReader : public LoadContext {
public:
    NodeReader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

    // Null when the node is not an object.
    std::unique_ptr<SceneObject> build(const nlohmann::json& node, const JsonPointer& at);
    // Resolves the references read so far, before the tree they point into goes away.
    // `absolute` looks up a path that started with "/" (given without it).
    void resolve(const std::function<SceneObject*(std::string_view)>& absolute);

    void failAt(const JsonPointer& at, const std::string& what);
    bool failed() const { return failures_ > 0; }

    void fail(const std::string& what) override { failAt(at_, what); }
    void resolveLater(std::string path, std::function<std::string(Object* target)> assign) override;

private:
    struct Reference {
        SceneObject* owner;
        JsonPointer at;
        std::string path;
        std::function<std::string(Object*)> assign;
    };

    std::unique_ptr<SceneObject> fromTemplate(const nlohmann::json& name, const JsonPointer& at);
    // `templated`: the object came from a template, so entries merge into what it has.
    void apply(SceneObject& object, const nlohmann::json& node, const JsonPointer& at, bool templated);
    void readComponent(SceneObject& object, const nlohmann::json& entry, const JsonPointer& at, std::size_t inheritedComponents);
    void readChild(SceneObject& parent, const nlohmann::json& entry, const JsonPointer& at, std::size_t inheritedChildren);
    void readLayer(SceneObject& object, const nlohmann::json& value, const JsonPointer& at);
    template <class T>
    bool readValue(const nlohmann::json& j, T& out, const JsonPointer& at);
    std::string resolveOne(const Reference& ref, const std::function<SceneObject*(std::string_view)>& absolute);

    std::string file_;
    std::vector<std::string>& errors_;
    std::size_t failures_ = 0;
    JsonPointer at_;
    SceneObject* owner_ = nullptr;
    std::vector<Reference> references_;
};

}  // namespace eng
