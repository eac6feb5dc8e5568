#pragma once
// Reading the JSON files every module ships: problems become lines "FILE: /json/pointer: message"
// ("/" for the file as a whole), so one pass can report them all.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

using JsonPointer = nlohmann::json::json_pointer;

std::string errorLine(const std::string& file, const JsonPointer& at, const std::string& what);

// Reads and parses; touches nothing but the file, so it may run on a worker thread. A file
// nested deeper than kMaxSceneFileDepth is refused before any document is built.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::vector<std::string>& errors);

}  // namespace eng
