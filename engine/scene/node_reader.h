#pragma once
// The second pass of the scene reader, on the main thread: builds the objects of nodes
// the first pass read, reads their fields into the components and resolves the
// references between them. Every problem becomes a line "FILE: /json/pointer: message";
// reading goes on so one pass reports them all.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/scene/scene_nodes.h"

namespace eng {

class NodeReader : public LoadContext {
public:
    explicit NodeReader(std::vector<std::string>& errors) : errors_(errors) {}

    std::unique_ptr<SceneObject> build(const SceneNode& node);
    // Resolves the references read so far, before the tree they point into goes away.
    // `absolute` looks up a path that started with "/" (given without it) outside any template.
    void resolve(const std::function<SceneObject*(std::string_view)>& absolute);

    bool failed() const { return failures_ > 0; }

    void fail(const std::string& what) override;
    void resolveLater(std::string path, std::function<std::string(Object* target)> assign) override;

private:
    struct Reference {
        SceneObject* owner;
        const FieldNode* field;
        std::string path;
        std::function<std::string(Object*)> assign;
    };

    void readComponent(SceneObject& object, const ComponentNode& node);
    std::string resolveOne(const Reference& ref, const std::function<SceneObject*(std::string_view)>& absolute);

    std::vector<std::string>& errors_;
    std::size_t failures_ = 0;
    const FieldNode* field_ = nullptr;  // being read
    SceneObject* owner_ = nullptr;
    std::vector<SceneObject*> templateRoots_;  // by number
    std::vector<Reference> references_;
};

}  // namespace eng
