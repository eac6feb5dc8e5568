#pragma once
// JSON text from files and the network. A streaming pass counts nesting before any
// document is built, so a deeply nested file costs neither memory nor stack.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// Scene and template files nest objects, component lists and values; 256 levels is
// far beyond any real scene and keeps every recursive reader well inside its stack.
inline constexpr int kMaxSceneFileDepth = 256;

// The document, or nullopt with `problem` saying why ("nesting deeper than 256",
// "syntax error while parsing value ...").
std::optional<nlohmann::json> parseJsonText(std::string_view text, int maxDepth, std::string& problem);

}  // namespace eng
