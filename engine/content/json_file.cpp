/*
 * Loads a whole file into memory, has parseJsonText() check and parse it, and adds any failure to
 * the caller's list as one formatted line.
 */
#include "engine/content/json_file.h"

#include <fstream>
#include <iterator>

#include "engine/content/json_text.h"

namespace eng {

std::string errorLine(const std::string& file, const JsonPointer& at, const std::string& what) {
    // The pointer to the whole document prints as an empty string, hence the "/" put in its place.
    std::string where = at.to_string();
    return file + ": " + (where.empty() ? "/" : where) + ": " + what;
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(errorLine(file.string(), JsonPointer(), "cannot open the file"));
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string problem;
    auto document = parseJsonText(text, kMaxSceneFileDepth, problem);
    if (!document) errors.push_back(errorLine(file.string(), JsonPointer(), "invalid JSON: " + problem));
    // Empty when parsing failed, with the reason already in `errors`.
    return document;
}

}  // namespace eng
