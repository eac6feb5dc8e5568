#pragma once
// The first pass of the scene reader, which builds no object: a file's nodes with their
// templates merged in, every key, component type and field name checked, and the object
// keys read. Component fields stay JSON, each with the place it was written, for the
// object builder to read into components. It touches nothing but the files and the
// component registry, so a loader's worker runs it as well as the main thread.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace eng {

class Component;
struct TypeInfo;

// Template files parsed once for a world, whose loaders' workers read them too.
class TemplateFiles {
public:
    // Null, with `problems` (again on every later call), when the file is missing or not JSON.
    std::shared_ptr<const nlohmann::json> read(const std::filesystem::path& file, const std::string& name,
                                               std::vector<std::string>& problems);

private:
    struct File {
        std::shared_ptr<const nlohmann::json> document;
        std::vector<std::string> problems;
    };
    std::mutex mutex_;
    std::map<std::filesystem::path, File> files_;
};

// What a read takes its files from, copied into a job when a load is queued, since a
// background load's worker sees no world.
struct LoadSource {
    std::filesystem::path contentDir;
    LayerNames layers;
    std::shared_ptr<TemplateFiles> templates;  // the world's; null reads each file afresh
};

// The world's content folder and layer names, for a read to take along.
LoadSource sourceOf(const World& world);

// Where a value was written: error lines name it.
struct Origin {
    std::shared_ptr<const std::string> file;  // with the places of the templates it was reached through
    JsonPointer at;
    std::string line(const std::string& what) const { return errorLine(*file, at, what); }
};

struct FieldNode {
    std::string name;  // a described field, or "enabled"
    const nlohmann::json* value;
    Origin origin;
    // The template root that a reference starting with "/" names, -1 for the scene's roots.
    int root;
};

struct ComponentNode {
    const TypeInfo* type;
    std::vector<FieldNode> fields;  // in the order they apply: a template's before its refinements
};

struct SceneNode {
    std::string name = "Object";
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    std::vector<ComponentNode> components;
    std::vector<SceneNode> children;
    int templateRoot = -1;  // the number "/" has in its fields when it is a template's root

    const ComponentNode* component(const TypeInfo& type) const;
};

struct SceneNodes {
    std::string name;  // of the scene: its "name", else the file's stem
    std::vector<SceneNode> roots;
    int templateRoots = 0;
    std::vector<std::string> errors;
    // The documents the field values point into.
    std::vector<std::shared_ptr<const nlohmann::json>> documents;
};

// A scene file's document; `file` names it in error lines.
SceneNodes readSceneNodes(std::shared_ptr<const nlohmann::json> document, const std::string& file, const LoadSource& source);
// content/templates/NAME.json as one root, named after the file when it has no name.
SceneNodes readTemplateNodes(const std::string& name, const LoadSource& source);

// A component of the node's type with its fields read, outside any object and without a
// handle, on any thread; null when a value does not read. Only for types whose building
// touches nothing else (colliders, the navmesh surface): the bake reads its input so.
std::unique_ptr<Component> readDetached(const ComponentNode& node, const LayerNames& layers);

}  // namespace eng
