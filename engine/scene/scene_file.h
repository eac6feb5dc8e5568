#pragma once
// Scene files: content/scenes/NAME.json, { "name": ..., "objects": [node, ...] }.
// A node has name, active, tag, layer (0-31 or a layer name), position, rotation
// (Euler degrees), scale, components, children and optionally a template it starts
// from. References are "/Root/Child" from the scene's roots, "./child", "../sibling"
// or "." from the object itself, each optionally ending in "#Type" for a component.
// Problems come back as "FILE: /json/pointer: message" lines ("/" for the file as a
// whole); with any, nothing loads.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/scene/scene_nodes.h"

namespace eng {

// Null (and `errors` extended) when the file is unreadable, not JSON or not valid.
// The scene is not attached to any world, so none of its hooks have run.
std::unique_ptr<Scene> readSceneFile(const std::filesystem::path& file, std::vector<std::string>& errors);
// The same from a document parsed elsewhere; `file` names it in error lines and its
// stem is the scene's name when the document has none. Templates come from the running
// world's content folder.
std::unique_ptr<Scene> readScene(nlohmann::json document, const std::string& file, std::vector<std::string>& errors);
// The objects of nodes read before, perhaps on a worker; `errors` gets the nodes' own too.
std::unique_ptr<Scene> buildScene(const SceneNodes& nodes, std::vector<std::string>& errors);

}  // namespace eng
