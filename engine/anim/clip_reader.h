#pragma once
// Reads clip and controller documents (content/anim/clips, content/anim/controllers).
// Every problem becomes "FILE: /json/pointer: message"; with any, the result is null.
//
// Clip:  { "length": 0.6, "wrap": "once|loop|clamp",
//          "tracks": [ { "path": "Arm/Hand", "property": "position|rotation|scale", "keys": [[t, x, y, z], ...] },
//                      { "path": "Shell", "property": "active", "keys": [[t, true], [t, false]] } ],
//          "events": [ { "time": 0.55, "op": "OnEnemyAttack", "arg": 1 } ] }
// Rotations are Euler degrees; "path" "" (or none) is the animated object itself.
//
// Controller: { "parameters": { "walk": "trigger", "idle": "bool", "speed": "float" },
//               "defaults": { "idle": true }, "entry": "idle",
//               "states": { "idle": { "clip": "enemy_idle", "speed": 1 }, ... },
//               "transitions": [ { "from": "idle" | "any", "to": "walk", "blend": 0.2, "exitTime": 1,
//                                  "when": [ { "param": "walk" }, { "param": "idle", "is": false },
//                                            { "param": "speed", "greater": 0.1 } ] } ] }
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
std::shared_ptr<const Controller> readController(const nlohmann::json& document, const std::string& name, const std::string& file,
                                                 const ClipLookup& clip, std::vector<std::string>& errors);

}  // namespace eng
