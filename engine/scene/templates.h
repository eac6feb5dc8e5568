#pragma once
// Templates: content/templates/NAME.json holds one node, the same keys as a scene
// object. Each is read once into a prototype tree that never joins a scene (so none
// of its hooks run) and is copied from then on.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/world.h"
#include "engine/scene/scene_nodes.h"

namespace eng {

class Templates : public Service {
public:
    explicit Templates(World& world) : world_(world) {}

    // Null when the template did not load; `problems` then gets one line per reason.
    const SceneObject* prototype(const std::string& name, std::vector<std::string>& problems);
    // Like prototype(), but a template still being read counts as fine: a field may
    // name the template it sits in (an enemy that splits into more of itself).
    bool check(const std::string& name, std::vector<std::string>& problems);
    // The files read so far, each read once: prototypes and scene loads, on any thread, share them.
    const std::shared_ptr<TemplateFiles>& files() const { return files_; }

private:
    struct Entry {
        std::unique_ptr<SceneObject> prototype;
        std::vector<std::string> problems;
    };
    Entry read(const std::string& name);

    World& world_;
    std::shared_ptr<TemplateFiles> files_ = std::make_shared<TemplateFiles>();
    std::map<std::string, Entry> entries_;
    std::vector<std::string> reading_;  // the chain of templates being read, outermost first
};

// A template named in a scene file as "template:enemies/walker".
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

template <>
struct FieldTraits<TemplateRef> : PlainFieldCopy<TemplateRef> {
    // The template must load; null leaves the field empty.
    static void read(const nlohmann::json& j, TemplateRef& v, LoadContext& ctx);
    static nlohmann::json write(const TemplateRef& v, const DumpContext&);
};

}  // namespace eng
