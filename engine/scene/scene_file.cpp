#include "engine/scene/scene_file.h"

#include "engine/core/scene_object.h"
#include "engine/scene/node_reader.h"

namespace eng {

std::unique_ptr<Scene> readSceneFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    auto document = readJsonFile(file, errors);
    return document ? readScene(*document, file.string(), errors) : nullptr;
}

std::unique_ptr<Scene> readScene(const nlohmann::json& document, const std::string& file, std::vector<std::string>& errors) {
    NodeReader reader(file, errors);
    if (!document.is_object()) {
        reader.failAt(JsonPointer(), "expected an object with \"name\" and \"objects\"");
        return nullptr;
    }
    std::string name = std::filesystem::path(file).stem().string();
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (const auto& [key, value] : document.items()) {
        const JsonPointer at = JsonPointer() / key;
        if (key == "name") {
            if (value.is_string() && !value.get<std::string>().empty()) name = value.get<std::string>();
            else reader.failAt(at, "expected a scene name");
        } else if (key == "objects") {
            if (!value.is_array()) {
                reader.failAt(at, "expected a list");
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i)
                if (auto root = reader.build(value[i], at / i)) roots.push_back(std::move(root));
        } else {
            reader.failAt(at, "unknown key '" + key + "'");
        }
    }
    auto scene = std::make_unique<Scene>(name);
    for (auto& root : roots) scene->addRoot(std::move(root));
    reader.resolve([&](std::string_view path) { return scene->find(path); });
    if (reader.failed()) return nullptr;
    return scene;
}

}  // namespace eng
