/*
 * Takes a scene from file to JSON to nodes to objects, each function handing its result to the
 * next.
 */
#include "engine/scene/scene_file.h"

#include "engine/content/paths.h"
#include "engine/core/scene_object.h"
#include "engine/scene/node_reader.h"

namespace eng {

std::unique_ptr<Scene> readSceneFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    auto document = readJsonFile(file, errors);
    return document ? readScene(std::move(*document), file.string(), errors) : nullptr;
}

std::unique_ptr<Scene> readScene(nlohmann::json document, const std::string& file, std::vector<std::string>& errors) {
    // Without a world there are no layer names and no shared template cache, so the node pass
    // makes its own cache.
    const LoadSource source =
        World::exists() ? sourceOf(World::current()) : LoadSource{defaultContentDir(), LayerNames(), nullptr};
    return buildScene(readSceneNodes(std::make_shared<const nlohmann::json>(std::move(document)), file, source), errors);
}

// Builds even when the nodes carry errors, so problems in field values and references are reported
// in the same go; only then does it return null.
std::unique_ptr<Scene> buildScene(const SceneNodes& nodes, std::vector<std::string>& errors) {
    errors.insert(errors.end(), nodes.errors.begin(), nodes.errors.end());
    NodeReader reader(errors);
    auto scene = std::make_unique<Scene>(nodes.name);
    for (const SceneNode& root : nodes.roots) scene->addRoot(reader.build(root));
    // Waits for the last root, since a reference may point to a later one.
    reader.resolve([&](std::string_view path) { return scene->find(path); });
    if (!nodes.errors.empty() || reader.failed()) return nullptr;
    return scene;
}

}  // namespace eng
