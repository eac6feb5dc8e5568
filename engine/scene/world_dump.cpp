/*
 * Writes the state of a running world as JSON. dumpWorld walks scenes and their roots, dumpObject
 * adds one entry per object to a flat array and recurses through the transform's children, and
 * dumpComponent lets each described field write itself. Fields that refer to objects get their
 * text from the one PathDump handed down the whole walk.
 */
#include "engine/scene/world_dump.h"

#include <fstream>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace eng {

namespace {

class PathDump : public DumpContext {
public:
    // A component is its object's path, "#" and the type name, so a Foo on A/B gives "A/B#Foo" if
    // paths are joined by slashes. A null target fails both casts and comes out as JSON null.
    nlohmann::json pathOf(const Object* target) const override {
        if (auto* object = dynamic_cast<const SceneObject*>(target)) return object->path();
        if (auto* component = dynamic_cast<const Component*>(target))
            return component->object().path() + "#" + component->type().name;
        return nullptr;
    }
};

nlohmann::json dumpComponent(const Component& c, const DumpContext& paths) {
    nlohmann::json fields = nlohmann::json::object();
    for (const FieldInfo& field : c.type().fields) fields[field.name] = field.write(c, paths);
    return {{"type", c.type().name}, {"enabled", c.enabled()}, {"fields", std::move(fields)}};
}

void dumpObject(const SceneObject& o, const DumpContext& paths, nlohmann::json& out) {
    Vec3 p = o.transform().position();
    nlohmann::json components = nlohmann::json::array();
    // The transform is left out of the components, since the entry carries its position itself.
    for (const auto& c : o.components())
        if (c.get() != &o.transform()) components.push_back(dumpComponent(*c, paths));
    // The parent is added before its children are visited, which gives the depth-first order; the
    // nesting survives only in the paths.
    out.push_back({{"path", o.path()},
                   {"active", o.activeSelf()},
                   {"activeInHierarchy", o.activeInHierarchy()},
                   {"tag", o.tag},
                   {"layer", o.layer},
                   {"position", {p.x, p.y, p.z}},
                   {"components", std::move(components)}});
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) dumpObject(o.transform().child(i).object(), paths, out);
}

}  // namespace

nlohmann::json dumpWorld(World& world) {
    PathDump paths;
    nlohmann::json scenes = nlohmann::json::array();
    for (const auto& scene : world.scenes()) {
        nlohmann::json objects = nlohmann::json::array();
        for (const auto& root : scene->roots()) dumpObject(*root, paths, objects);
        scenes.push_back({{"name", scene->name()}, {"objects", std::move(objects)}});
    }
    return {{"timeScale", world.clock().timeScale()}, {"levelTime", world.clock().levelTime()}, {"scenes", std::move(scenes)}};
}

bool writeDump(World& world, const std::filesystem::path& file) {
    std::ofstream out(file);
    if (out) out << dumpWorld(world).dump(2) << '\n';
    // Closing flushes what is still buffered, so the test below also catches a write that fails at
    // the very end, such as on a full disk.
    out.close();
    if (!out) {
        logError("cannot write the world dump to " + file.string());
        return false;
    }
    return true;
}

}  // namespace eng
