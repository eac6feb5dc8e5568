#include "engine/content/json_file.h"

#include <fstream>

namespace eng {

std::string errorLine(const std::string& file, const JsonPointer& at, const std::string& what) {
    std::string where = at.to_string();
    return file + ": " + (where.empty() ? "/" : where) + ": " + what;
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(errorLine(file.string(), JsonPointer(), "cannot open the file"));
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string what = e.what();
        if (auto end = what.find("] "); what.starts_with("[") && end != std::string::npos) what = what.substr(end + 2);
        errors.push_back(errorLine(file.string(), JsonPointer(), "invalid JSON: " + what));
        return std::nullopt;
    }
}

}  // namespace eng
