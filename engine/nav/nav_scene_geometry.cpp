#include "engine/nav/nav_scene_geometry.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/content/json_file.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_collider.h"
#include "engine/scene/scene_manager.h"

namespace eng {

using nlohmann::json;

namespace {
// Active up to the root, whatever the root itself: a level bakes while it is being
// switched on, before its children have heard of it.
bool activeBelow(const SceneObject& object, const SceneObject& root) {
    for (const Transform* t = &object.transform(); t && &t->object() != &root; t = t->parent())
        if (!t->object().activeSelf()) return false;
    return true;
}
}  // namespace

NavInput gatherLevel(const SceneObject& root, LayerMask obstacleLayers) {
    NavInput input;
    for (const Collider* c : root.getComponentsInChildren<Collider>(true)) {
        if (c->isTrigger || !c->enabled() || !activeBelow(c->object(), root) || c->object().getComponent<Rigidbody>()) continue;
        c->appendTriangles(obstacleLayers.contains(c->object().layer) ? input.obstacles : input.ground);
    }
    return input;
}

namespace {

constexpr int kMaxTemplateDepth = 16;

struct Trs {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
};

Vec3 vec3(const json& j, const char* key, Vec3 fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 3) return fallback;
    for (const auto& v : *it)
        if (!v.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

float number(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// A scene file's values reach here unvalidated; what the scene reader would refuse is
// left out, and the load then fails with the reader's own error.
struct Reader : LoadContext {
    explicit Reader(const LayerNames& names) : names(names) {}
    const LayerNames& names;
    bool failed = false;
    void fail(const std::string&) override { failed = true; }
    void resolveLater(std::string, std::function<std::string(Object*)>) override {}
    const LayerNames& layers() const override { return names; }
};

template <class T>
T field(const json& j, const char* key, T fallback, const LayerNames& layers) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    Reader reader(layers);
    T value{};
    FieldTraits<T>::read(*it, value, reader);
    return reader.failed ? fallback : value;
}

int layerOf(const json& node, const LayerNames& layers) {
    auto it = node.find("layer");
    if (it == node.end()) return 0;
    if (it->is_number_integer()) return it->get<int>();
    return it->is_string() ? layers.index(it->get<std::string>()) : 0;
}

const json* componentOf(const json& node, std::string_view type) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (const auto& c : *it)
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

// Entries refine what a template brought: a component of a type it has refines its
// first one of that type, a child named like one of its children refines that child.
void mergeInto(json& base, const json& node) {
    for (const auto& [key, value] : node.items()) {
        if (key == "template") continue;
        bool list = key == "components" || key == "children";
        if (!list || !value.is_array() || !base[key].is_array()) {
            base[key] = value;
            continue;
        }
        json& own = base[key];
        const auto inherited = static_cast<long>(own.size());
        for (const auto& entry : value) {
            auto same = [&, components = key == "components"](const json& c) {
                if (!entry.is_object() || !c.is_object()) return false;
                if (components) return c.value("type", "") == entry.value("type", "");
                return !entry.contains("template") && entry.contains("name") && c.value("name", "") == entry["name"];
            };
            auto match = std::find_if(own.begin(), own.begin() + inherited, same);
            if (match == own.begin() + inherited) own.push_back(entry);
            else if (key == "components") match->update(entry);
            else mergeInto(*match, entry);
        }
    }
}

// Template files read during one walk; a level places the same prop many times.
using TemplateFiles = std::map<std::string, std::optional<json>, std::less<>>;

const std::optional<json>& templateFile(TemplateFiles& files, const std::filesystem::path& dir, const std::string& name) {
    auto it = files.find(name);
    if (it == files.end()) {
        std::vector<std::string> errors;
        it = files.emplace(name, readJsonFile(dir / "templates" / (name + ".json"), errors)).first;
    }
    return it->second;
}

// The node as the scene reader builds it: the template's node with this one's entries merged in.
json expand(const json& node, int depth, TemplateFiles& files, const std::filesystem::path& dir) {
    auto name = node.find("template");
    if (name == node.end() || !name->is_string() || depth > kMaxTemplateDepth) return node;
    const std::optional<json>& base = templateFile(files, dir, name->get<std::string>());
    if (!base || !base->is_object()) return node;
    json merged = expand(*base, depth + 1, files, dir);
    mergeInto(merged, node);
    return merged;
}

void appendCollider(NavInput& input, const json& c, const ToWorld& toWorld, bool obstacle, const LayerNames& layers) {
    if (c.value("isTrigger", false)) return;
    TriangleSoup& out = obstacle ? input.obstacles : input.ground;
    std::string type = c.value("type", "");
    Vec3 center = vec3(c, "center", {});
    if (type == "BoxCollider") {
        appendBox(out, toWorld, center, vec3(c, "size", BoxCollider::kDefaultSize));
    } else if (type == "SphereCollider") {
        appendBox(out, toWorld, center, Vec3::one() * (2 * number(c, "radius", SphereCollider::kDefaultRadius)));
    } else if (type == "CapsuleCollider") {
        float r = number(c, "radius", CapsuleCollider::kDefaultRadius);
        float h = number(c, "height", CapsuleCollider::kDefaultHeight);
        appendBox(out, toWorld, center, {2 * r, std::max(h, 2 * r), 2 * r});
    } else if (type == "MeshCollider") {
        auto vertices = field<std::vector<Vec3>>(c, "vertices", {}, layers);
        auto triangles = field<std::vector<int>>(c, "triangles", {}, layers);
        bool valid = triangles.size() % 3 == 0 && std::all_of(triangles.begin(), triangles.end(), [&](int i) {
                         return i >= 0 && static_cast<std::size_t>(i) < vertices.size();
                     });
        if (valid) appendMesh(out, toWorld, vertices, triangles);
    } else if (type == "TerrainCollider") {
        int resolution = field<int>(c, "resolution", 0, layers);
        auto heights = field<std::vector<float>>(c, "heights", {}, layers);
        if (resolution >= 2 && heights.size() == static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution))
            appendHeightfield(out, toWorld, resolution, vec3(c, "size", TerrainCollider::kDefaultSize), heights);
    }
}

struct DocumentWalk {
    explicit DocumentWalk(const LoadSource& source) : source(source) {}
    const LoadSource& source;
    std::vector<SurfaceToBake> surfaces;
    std::vector<std::size_t> open;  // surfaces whose subtree this node is in
    std::vector<Trs> chain;
    std::vector<std::string> templates;  // expanded on the way down here
    TemplateFiles templateFiles;

    Vec3 toWorld(Vec3 p) const {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = it->rotation * scale(p, it->scale) + it->position;
        return p;
    }

    void visit(const json& raw, const std::string& parentPath) {
        if (!raw.is_object()) return;
        // A template inside itself never ends; the scene reader refuses it with its own error.
        std::string templateName =
            raw.contains("template") && raw["template"].is_string() ? raw["template"].get<std::string>() : "";
        if (!templateName.empty() && std::find(templates.begin(), templates.end(), templateName) != templates.end()) return;
        json node = expand(raw, 0, templateFiles, source.contentDir);
        std::string path = parentPath + "/" + node.value("name", std::string("Object"));
        bool active = node.value("active", true);
        const json* surface = componentOf(node, "NavMeshSurface");
        if (!active && !open.empty() && !surface) return;
        chain.push_back({vec3(node, "position", {}), Quat::euler(vec3(node, "rotation", {})), vec3(node, "scale", Vec3::one())});
        if (surface) {
            SurfaceToBake s{path, {}, field<LayerMask>(*surface, "obstacleLayers", {}, source.layers), {}};
            for (const auto& [name, member] : NavBuildSettings::fields)
                s.settings.*member = number(*surface, name, s.settings.*member);
            surfaces.push_back(std::move(s));
            open.push_back(surfaces.size() - 1);
        }
        bool moving = componentOf(node, "Rigidbody") || componentOf(node, "CharacterController");
        if (!open.empty() && !moving && node.contains("components") && node["components"].is_array()) {
            ToWorld world = [this](Vec3 p) { return toWorld(p); };
            int layer = layerOf(node, source.layers);
            for (std::size_t i : open)
                for (const auto& c : node["components"])
                    appendCollider(surfaces[i].input, c, world, surfaces[i].obstacleLayers.contains(layer), source.layers);
        }
        templates.push_back(templateName);
        if (auto children = node.find("children"); children != node.end() && children->is_array())
            for (const auto& child : *children) visit(child, path);
        templates.pop_back();
        if (surface) open.pop_back();
        chain.pop_back();
    }
};

}  // namespace

std::vector<SurfaceToBake> surfacesInDocument(const json& document, const LoadSource& source) {
    DocumentWalk walk(source);
    if (auto objects = document.find("objects"); objects != document.end() && objects->is_array())
        for (const auto& root : *objects) walk.visit(root, "");
    return std::move(walk.surfaces);
}

}  // namespace eng
