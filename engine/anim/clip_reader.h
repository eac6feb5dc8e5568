#pragma once
// Reads clip and controller documents (content/anim/clips, content/anim/controllers).
// Every problem becomes "FILE: /json/pointer: message"; with any, the result is null.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/clip.h"

namespace eng {

std::shared_ptr<const Clip> readClip(const nlohmann::json& document, const std::string& name, const std::string& file,
                                     std::vector<std::string>& errors);

// `clip` finds a state's clip by name (appending its own problems) or returns null.
using ClipLookup = std::function<std::shared_ptr<const Clip>(const std::string& name, std::vector<std::string>& errors)>;
std::shared_ptr<const Controller> readController(const nlohmann::json& document, const std::string& name,
                                                 const std::string& file, const ClipLookup& clip,
                                                 std::vector<std::string>& errors);

}  // namespace eng
