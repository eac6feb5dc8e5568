#pragma once
// A snapshot of the running world for tools and tests: every scene, every object
// (depth first, one flat list) and each component's described fields.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace eng {

nlohmann::json dumpWorld(World& world);
// False, with an error line, when the file cannot be written.
bool writeDump(World& world, const std::filesystem::path& file);

}  // namespace eng
